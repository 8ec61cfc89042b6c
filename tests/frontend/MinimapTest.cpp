// The city's minimap keeps its cars and police from one frame to the next: what it shows must
// still follow the city as cars are dropped in, switched off, lose their mover, are destroyed, and
// as objects are renamed police or back.
#include "frontend/Minimap.h"
#include "platform/scene/TestWorld.h"
#include "platform/ui/MapView.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto::test {
namespace {

// Fixture on the shipped city scene, which gets three frames to settle before the test body. The
// tests compare counts taken by shown() before and after each change. Should the scene lack its
// minimap object or MapView, the fatal assertion ends SetUp and the body is not run, so view is
// not null in a test.
class CityMinimap : public ::testing::Test {
protected:
    void SetUp() override {
        w.loadFile(std::string(MIASTO_SOURCE_DIR) + "/scenes/MiastoBeta.json");
        w.frames(3);
        GameObject* o = w.scene().findById("minimap");
        ASSERT_NE(o, nullptr);
        view = o->getComponent<MapView>();
        ASSERT_NE(view, nullptr);
    }
    struct Counts {
        int cars = 0, police = 0;
        bool operator==(const Counts&) const = default;
    };
    // Runs a frame before counting, so the marks reflect the change made just before the call.
    // Marks are told apart by exact colour: a new colour in the minimap has to be copied here, or
    // the count falls to zero. No mark can match both colours, so a police car has to add two
    // marks to raise both counts.
    Counts shown() {
        w.frames(1);
        Counts c;
        for (const MapMark& m : view->marks) {
            c.cars += m.color == Color{0.3f, 0.7f, 1, 1};
            c.police += m.color == Color{1, 0.2f, 0.25f, 1};
        }
        return c;
    }
    // A missing template is reported with EXPECT because the ASSERT macros return nothing and need
    // a void function. The result is then null, and the caller must check it.
    GameObject* drop(const char* templateId, Vec3 at) {
        GameObject* t = w.scene().findById(templateId);
        EXPECT_NE(t, nullptr) << templateId;
        return t ? w.scene().instantiate(*t, at, Quat{}) : nullptr;
    }
    TestWorld w;
    MapView* view = nullptr;
};

TEST_F(CityMinimap, FollowsTheCarsAndPoliceAsTheCityChanges) {
    // Later counts are written relative to this one, so parked cars may be added to the scene
    // without touching the test.
    const Counts start = shown();
    EXPECT_GE(start.cars, 2) << "the parked hover and wheeled cars";

    GameObject* police = drop("policeCar", {4, 0, 4});
    ASSERT_NE(police, nullptr);
    EXPECT_EQ(shown(), (Counts{start.cars + 1, start.police + 1})) << "a police car is a car and police";
    GameObject* car = drop("hoverCar", {-4, 0, 4});
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(shown(), (Counts{start.cars + 2, start.police + 1}));

    car->setActive(false);
    EXPECT_EQ(shown(), (Counts{start.cars + 1, start.police + 1})) << "switched off";
    car->setActive(true);
    EXPECT_EQ(shown(), (Counts{start.cars + 2, start.police + 1})) << "on again";

    // A pedestrian has no car mark, so the rename moves the police count from +1 to +2 and leaves
    // the cars at +2.
    GameObject* walker = w.scene().findById("pedestrian0");
    ASSERT_NE(walker, nullptr);
    const std::string name = walker->name();
    walker->setName("Police");
    EXPECT_EQ(shown(), (Counts{start.cars + 2, start.police + 2})) << "renamed police";
    walker->setName(name);
    EXPECT_EQ(shown(), (Counts{start.cars + 2, start.police + 1})) << "renamed back";

    // Just the component goes; the object itself stays in the scene until it is destroyed further
    // down.
    w.scene().destroy(car->getComponent<TopDownController3DCar>());
    EXPECT_EQ(shown(), (Counts{start.cars + 1, start.police + 1})) << "a car without its mover";
    w.scene().destroy(police);
    EXPECT_EQ(shown(), start) << "the police car destroyed";
    w.scene().destroy(car);
    EXPECT_EQ(shown(), start);
    EXPECT_EQ(shown(), start) << "and after they are torn down";
}

}  // namespace
}  // namespace miasto::test
