/*
 * Checks the text of coded combos against their table. validaComboCodigo and validaComboItem each
 * cut a key from the text, then pass it to seek, which reads the row and gives either the
 * missing-row outcome or the accepted "code - name" text. validaComboNome only tests that a name
 * exists. comboNames lists the names a named source offers.
 */
#include "ComboValidators.h"

#include "core/TextIds.h"
#include "core/Validators.h"

namespace lumiro::validators {

namespace {

constexpr int kCodeWidth = 4;

// The missing-row outcome: refused, the RegistoInexistente warning, the combo's text set empty,
// and the focus given back to the combo.
ComboCheck missing()
{
    return {true, txt::RegistoInexistente, true, QString(), true};
}

// Seeks the row of `key` (and the condominium for fractions) and builds the
// outcome shared by the two code validators.
ComboCheck seek(db::Database& db, const ComboSource& source, const QString& key, const QString& secondKey)
{
    // The code column stands twice, as selected column and in the condition; only the key is a
    // bound parameter.
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?").arg(source.codeColumn, source.nameColumn, source.table);
    db::Params params{key};
    // The condominium condition is added only for a fraction source with a non-empty second key;
    // without it, a fraction of that code in any condominium is accepted, and only one row is
    // read.
    if (source.fraction && !secondKey.isEmpty()) {
        sql += QStringLiteral(" AND CodCondominio = ?");
        params.push_back(secondKey);
    }
    sql += QStringLiteral(" ORDER BY %1").arg(source.codeColumn) + db.dialect().limit(1);
    const auto row = db.queryOne(sql, params);
    if (!row)
        return missing();
    // Example: a row whose code is "0012" and whose name is "Loja A" gives "0012 - Loja A". No
    // message and no focus are set.
    return {false, 0, true, row->at(0).toText() + QStringLiteral(" - ") + row->at(1).toText(), false};
}

} // namespace

ComboSource ComboSource::fraccao()
{
    return {QStringLiteral("TFraccao"), QStringLiteral("CodFraccao"), QStringLiteral("Nome"), true};
}

ComboSource ComboSource::named(const QString& table, const QString& nameColumn)
{
    return {table, nameColumn, nameColumn, false};
}

ComboCheck validaComboCodigo(db::Database& db, const ComboSource& source, const QString& comboText,
                             const QString& secondKey)
{
    if (comboText.isEmpty())
        return {};
    QString key;
    if (source.fraction) {
        // With a condominium given, only the first four characters count as the code; without one,
        // the whole text is aligned.
        QString code = comboText;
        if (!secondKey.isEmpty())
            code = code.left(kCodeWidth);
        key = alinhaDireita(code, kCodeWidth);
        // A code longer than a fraction code is not a key: no such row.
        if (key.size() > kCodeWidth)
            return missing();
    } else {
        // Outside fractions the trimmed text is the key as it is.
        key = comboText.trimmed();
    }
    return seek(db, source, key, secondKey);
}

ComboCheck validaComboItem(db::Database& db, const ComboSource& source, const QString& comboText,
                           const QString& secondKey)
{
    if (comboText.isEmpty())
        return {};
    // Example: "0012 - Loja A" has its dash at 5, so the code is "0012"; a text with no dash is
    // taken whole as the code.
    const qsizetype dash = comboText.indexOf(QLatin1Char('-'));
    const QString code = (dash < 0 ? comboText : comboText.left(dash)).trimmed();
    QString key = code;
    if (source.fraction) {
        // Here the code is not cut to four characters, so a longer code always gives the
        // missing-row outcome.
        key = alinhaDireita(code, kCodeWidth);
        if (key.size() > kCodeWidth)
            return missing();
    }
    return seek(db, source, key, secondKey);
}

ComboCheck validaComboNome(db::Database& db, const ComboSource& source, const QString& comboText)
{
    // Unlike the two code checks, an empty text is not let through: its trimmed text is looked up
    // like any name. On success the result is empty, so the combo's text is left as typed.
    const QString name = comboText.trimmed();
    const bool found = db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(source.nameColumn, source.table)
                                       + db.dialect().limit(1),
                                   {name})
                           .has_value();
    if (!found)
        return missing();
    return {};
}

QStringList comboNames(db::Database& db, const ComboSource& source)
{
    QStringList names;
    db.forEach(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(source.nameColumn, source.table), {},
               [&](const db::Row& r) {
                   names << r.text(source.nameColumn);
                   return true;
               });
    return names;
}

} // namespace lumiro::validators
