#pragma once
#include <memory>
#include <string>

#include "content/ui/MenuKit.h"

namespace content {

// The bottom of both menus: play, the recruit button above it with its price and
// the "ROSTER FULL" sign, and the side buttons in two columns. Both modes put them
// at the same places, so switching modes keeps every button under the thumb.
class MenuButtonRow {
public:
    // The top-left side button, the one that switches modes.
    struct ModeButton {
        std::string name, caption;
        engine::Color color;
    };
    struct Style {
        engine::Color play;
        ModeButton mode;
        engine::Color side;  // the side buttons other than the mode and the shop
    };
    struct Row {
        engine::Button *play, *recruit, *mode, *upgrade, *base, *troops, *shop;
        engine::Label* price;
        std::shared_ptr<engine::GameObject> rosterFull, notifUpgrade, notif, notifSelectTroop, notifDaily;
    };

    // Builds the row on `column`, in this order: play, recruit, the sign, the side buttons.
    static Row Build(engine::GameObject& column, const Style& style);
    // The fields both menus keep of the row; the mode and base buttons are each menu's own.
    template <class Menu>
    static void Wire(const Row& row, Menu& menu) {
        menu.play = MenuKit::RefTo(*row.play);
        menu.randomUnlock = MenuKit::RefTo(*row.recruit);
        menu.price = MenuKit::RefTo(*row.price);
        menu.rosterFull = MenuKit::RefTo(row.rosterFull);
        menu.upgrade = MenuKit::RefTo(*row.upgrade);
        menu.buyTroop = MenuKit::RefTo(*row.troops);
        menu.shop = MenuKit::RefTo(*row.shop);
        menu.notifUpgrade = MenuKit::RefTo(row.notifUpgrade);
        menu.notif = MenuKit::RefTo(row.notif);
        menu.notifSelectTroop = MenuKit::RefTo(row.notifSelectTroop);
        menu.notifDaily = MenuKit::RefTo(row.notifDaily);
    }

    // The orange recruit button alone; the recruit tutorial lays its own over the menu's.
    static engine::Button& RecruitButton(engine::GameObject& parent, const std::string& name);
    // A side button in the left or right column, row 0 at the bottom.
    static engine::Button& SideButton(engine::GameObject& column, const std::string& name, const std::string& caption,
                                      bool left, int row, engine::Color color);
};

}  // namespace content
