#pragma once

#include "core/db/Database.h"

#include <QString>
#include <QStringList>

// The checks of the coded combos (fraction and the lists of named rows) that
// a window runs when the combo loses focus. The window shows the message,
// sets the combo's text and focus as the result says
// (core/ui/ComboValidation.h binds it to a QComboBox). A condominium box is
// read by acceptCondominium (core/CondominiumChoice.h, core/ui/CondominiumBox.h).
namespace lumiro::validators {

// Where a combo's rows come from. Table and columns are fixed by the program,
// never typed by the user.
struct ComboSource {
    QString table;
    QString codeColumn;          // the key typed or shown before " - "
    QString nameColumn = QStringLiteral("Nome");
    bool fraction = false;       // four-character codes right-justified, second key the condominium

    // A condominium box is read by acceptCondominium (core/CondominiumChoice.h).
    static ComboSource fraccao();
    // A table of named rows searched by a name column (ValidaComboNome).
    static ComboSource named(const QString& table, const QString& nameColumn = QStringLiteral("Nome"));
};

struct ComboCheck {
    bool refused = false;        // gResultado: true = the entry was refused
    int messageId = 0;           // warning to show (text id), 0 for none
    bool changeText = false;     // set the combo's text to `text`
    QString text;
    bool focus = false;          // give the combo the focus
};

// ValidaComboCodigo: the combo holds a bare code. A missing row gives 11904
// ("Registo inexistente!"), an empty combo and the focus. Accepted: the
// combo shows code, " - " and name. A blank combo is accepted as it is.
ComboCheck validaComboCodigo(db::Database& db, const ComboSource& source, const QString& comboText,
                             const QString& secondKey = QString());
// ValidaComboItem: the combo holds "code - name"; the code is the part before
// the first "-".
ComboCheck validaComboItem(db::Database& db, const ComboSource& source, const QString& comboText,
                           const QString& secondKey = QString());
// ValidaComboNome: the trimmed text must be a name of the source's table;
// an accepted text stays as typed.
ComboCheck validaComboNome(db::Database& db, const ComboSource& source, const QString& comboText);
// The names a combo of a named source offers, in name order.
QStringList comboNames(db::Database& db, const ComboSource& source);

} // namespace lumiro::validators
