#pragma once

#include "core/Rights.h"
#include "core/Session.h"

#include <QString>

#include <vector>

namespace lumiro::shell {

// How a command checks the user's rights before it opens its window.
enum class CheckKind {
    None,          // opens without a check
    Permissoes,    // a rights row for the key with the consult right
    SePermitido,   // an administrator, or a row for the key with the consult right
    Right,         // a row for the key with the named right (and the consult right)
    Administrator, // administrators only
};

// What a command does once the check let it through.
enum class CommandAction { OpenWindow, ChoosePrinter, Exit, StartCalculator, Nothing };

// What a second command does while its modeless window is open.
enum class WhileOpen { BringForward, Nothing };

// One entry of the menu bar: a menu (top level or submenu) or a command.
struct MenuEntry {
    enum class Kind { Menu, Command };
    Kind kind = Kind::Command;
    QString id;              // stable name ("Condominios", "Ficheiros")
    QString parent;          // id of the menu it belongs to; empty for a top-level menu
    int textId = 0;          // caption from the text table; 0 keeps `caption`
    QString caption;         // design caption
    QString shortcut;        // "Ctrl+A", "F1", ...
    bool separatorBefore = false;

    // Commands only.
    CheckKind check = CheckKind::None;
    QString key;             // rights key
    rights::Right right = rights::Right::Consultar; // for CheckKind::Right
    int refusalText = 0;     // for CheckKind::Right; 0 refuses silently
    CommandAction action = CommandAction::OpenWindow;
    QString window;          // name in the window registry
    bool modal = false;
    QString mode;            // handed to the window
    WhileOpen whileOpen = WhileOpen::BringForward;
    int captionAfterOpen = 0; // caption text the window takes once opened; 0 none

    // The caption in a language.
    QString text(int languageOffset) const;
};

// A shortcut of the side bar: opens what the command `command` opens.
struct SideBarItem {
    QString key;
    int textId = 0;
    QString command;
};

// The menu bar in order: every menu comes before its entries.
const std::vector<MenuEntry>& menuEntries();
// The side bar's items in order (one group, "Atalhos").
const std::vector<SideBarItem>& sideBarItems();
// The command named `id`, or null.
const MenuEntry* findCommand(const QString& id);

// Whether the logged-in user may run the command, with the warnings to show.
rights::Decision decide(const MenuEntry& command, Session& session);

} // namespace lumiro::shell
