#pragma once

#include "core/Session.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class QDialog;
class QLineEdit;
class QWidget;

namespace lumiro::shell::ui {

// The shell's small dialogs that ask a few values and save them: an
// introduction (none: 0), the labelled boxes, and "Gravar" and "Sair" below
// them. Neither button is a default one, so Enter in a box never saves by
// accident; Gravar runs `save`, Sair rejects the dialog.
void layOutSaveDialog(QDialog* dialog, const Session& session, int introText,
                      std::initializer_list<std::pair<int, QWidget*>> rows, std::function<void()> save);

// A box whose typing is hidden, named for the tests and the window's code.
QLineEdit* passwordBox(QWidget* parent, const char* name);

} // namespace lumiro::shell::ui
