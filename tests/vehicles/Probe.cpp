/*
 * Drives the player through three rounds of getting into and out of one car, at x -2, then 2, then
 * -2 again, in the same world, so what one round leaves in the door scripts carries into the next.
 * It asserts nothing: door state is printed after each press, and the captured log follows at the
 * end.
 */
#include "CarScene.h"
#include "platform/framework/InputManager.h"
#include "vehicles/CharacterEnterCar.h"
#include "vehicles/Prawedrzwiskrypt.h"
#include <iostream>
using namespace miasto; using namespace miasto::test;
int main(){
  TestWorld w(carScene("CarPark.json"));
  auto* im = w.comp<InputManager>("uiCamera");
  auto* l = w.comp<CharacterEnterCar>("car/doorL");
  auto* r = w.comp<Prawedrzwiskrypt>("car/doorR");
  auto pl = w.obj("player");
  // The button is held for three frames, then released, and 65 more pass before printing.
  auto use=[&](Vec3 z){ pl->transform().setPosition(z); w.frames(5); im->WejdzAuto(); w.frames(3); im->OdcisnijWejdzAuto(); w.frames(65);
    std::cout<<"in: L "<<l->Autodziala<<" R "<<r->Autodziala<<" active "<<pl->activeSelf()<<" kl "<<l->blokadakurutyny<<" kr "<<r->blokadakurutyny<<"\n";
    im->WejdzAuto(); w.frames(3); im->OdcisnijWejdzAuto(); w.frames(65);
    auto p=pl->transform().position();
    std::cout<<"out: L "<<l->Autodziala<<" R "<<r->Autodziala<<" active "<<pl->activeSelf()<<" at "<<p.x<<","<<p.y<<","<<p.z<<" lock "<<l->carEnterLock<<" cnt "<<l->enterlockcount<<"\n";};
  use({-2,0,0}); use({2,0,0}); use({-2,0,0});
  for (auto& line : logging::captured()) std::cout << logging::levelName(line.level) << ": " << line.text << "\n";
}
