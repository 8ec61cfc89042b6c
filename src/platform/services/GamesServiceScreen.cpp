/*
 * Turns the service's open screen into panel text. Each frame update() matches the panel's
 * visibility to openScreen(), handles the close keys, and otherwise rebuilds the title and body
 * through titleOf() and bodyOf(). Those two take everything from their arguments and the known
 * tables, so they also work without a panel.
 */
#include "platform/services/GamesServiceScreen.h"

#include <ctime>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Services.h"
#include "platform/services/GamesService.h"

namespace miasto {

namespace {

// The date is in UTC, so it can differ from the player's local day: 86400 gives 1970-01-02. A time
// that cannot be converted gives an empty text.
std::string dateOf(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return "";
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

}  // namespace

std::string GamesServiceScreen::titleOf(const GamesService&, const GamesScreen& screen) {
    if (screen.kind == GamesScreen::Kind::Achievements) return "Achievements";
    const LeaderboardInfo* info = findLeaderboard(screen.leaderboard);
    // A board missing from the table is titled with its raw id.
    return info ? info->title : screen.leaderboard;
}

std::string GamesServiceScreen::bodyOf(const GamesService& service, const GamesScreen& screen, int rows) {
    std::string out;
    if (!service.signedIn()) out += "Not signed in: shown as kept on this machine.\n\n";
    if (screen.kind == GamesScreen::Kind::Achievements) {
        // Kept in a local because unlocked() returns a copy and u points into it.
        const auto unlocked = service.unlocked();
        for (const AchievementInfo& a : knownAchievements()) {
            const UnlockedAchievement* u = nullptr;
            for (const auto& x : unlocked)
                if (x.id == a.id) u = &x;
            out += u ? "[x] " : "[  ] ";
            out += std::string(a.title) + " - " + a.description;
            if (u) out += "  (" + dateOf(u->unlockedAt) + ")";
            out += "\n";
        }
        return out;
    }
    const LeaderboardInfo* info = findLeaderboard(screen.leaderboard);
    const std::string unit = info ? std::string(" ") + info->unit : "";
    if (info) out += info->order == ScoreOrder::LowerIsBetter ? "Lowest first\n" : "Highest first\n";
    const auto ranked = service.ranked(screen.leaderboard);
    if (ranked.empty()) return out + "No scores yet.";
    // rows caps the list, not the ranking: with 20 scores and rows at 8, eight lines are written.
    for (int i = 0; i < rows && i < static_cast<int>(ranked.size()); ++i)
        out += std::to_string(i + 1) + ".  " + std::to_string(ranked[i].score) + unit + "   " +
            dateOf(ranked[i].postedAt) + "\n";
    // The ranking is best first, so its front is the best score whatever rows is; the empty case
    // has already returned.
    out += "\nYour best: " + std::to_string(ranked.front().score) + unit;
    return out;
}

void GamesServiceScreen::update() {
    GamesService* service = services().games;
    const bool open = service && service->openScreen().has_value();
    GameObject* p = panel.get();
    if (p && p->activeSelf() != open) p->setActive(open);
    if (!open) return;
    Input* in = services().input;
    // Returns before the texts are touched, because Close() ends the screen that the code below
    // dereferences.
    if (in && (in->getKeyDown(closeKey) || in->getButtonDown("Auto"))) return Close();
    const GamesScreen& screen = *service->openScreen();
    if (Text* t = title.get()) t->text = titleOf(*service, screen);
    if (Text* b = body.get()) b->text = bodyOf(*service, screen, rows);
}

void GamesServiceScreen::Close() {
    if (GamesService* service = services().games) service->closeScreen();
    // Hidden at once, without waiting for the next update() to see that the screen is gone.
    if (GameObject* p = panel.get()) p->setActive(false);
}

}  // namespace miasto
