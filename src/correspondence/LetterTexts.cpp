/*
 * Binds the collection-letter texts to the generic lookup register. textos() describes TTextos,
 * its columns, messages and form names. The list, validation, save and removal calls all pass that
 * description to records::LookupRecord. byName reads a whole row by name and show turns it into
 * the form. rememberLastUsed stores the chosen text's code in the settings row.
 */
#include "LetterTexts.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"

namespace lumiro::correspondence {

const records::Lookup& textos()
{
    // This function-local static is built on the first call and shared by every later caller.
    static const records::Lookup lookup{
        .table = QStringLiteral("TTextos"),
        .keyColumn = QStringLiteral("CodTexto"),
        .nameColumn = QStringLiteral("NomeTexto"),
        .duplicateText = txt::NomeDeTextoJaExistenteNao,
        .requiredText = txt::NomeDeTextoEDePreenchimento,
        .missingText = txt::TextoInexistente,
        .rightsKey = QStringLiteral("Texto"),
        .listName = QStringLiteral("frmTextos"),
        .listCaption = txt::Textos,
        .fieldText = txt::Descricao_10696,
        .columnWidth = 300,
        .recordName = QStringLiteral("frmTexto"),
        .recordCaption = txt::TextoDaCartaDeCobranca,
        .modeCaptions = {txt::InserirTexto, txt::AlterarTexto, txt::EliminarTexto, txt::ConsultarTexto},
        .nameLabel = txt::Nome,
    };
    return lookup;
}

std::vector<QStringList> LetterTexts::rows(db::Database& db, bool filtered, lists::Condition condition,
                                           const QString& value)
{
    return records::LookupRecord::rows(db, textos(), filtered, condition, value);
}

QStringList LetterTexts::names(db::Database& db)
{
    QStringList out;
    // Each list row holds the key and then the name, so column 1 is the name; an unfiltered
    // "Parte" with no value lists every text.
    for (const QStringList& row : rows(db, false, lists::Condition::Parte, QString()))
        out << row.at(1);
    return out;
}

std::optional<LetterTextForm> LetterTexts::byName(db::Database& db, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // If several rows match, ORDER BY CodTexto with a limit of 1 picks the lowest code. The
    // dialect supplies the limit syntax for the engine in use.
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM TTextos WHERE NomeTexto = ? ORDER BY CodTexto")
                                     + db.dialect().limit(1),
                                 {trimmed});
    if (!row)
        return std::nullopt;
    return show(*row);
}

std::optional<std::int64_t> LetterTexts::rememberLastUsed(db::Database& db, const QString& name)
{
    const std::optional<LetterTextForm> text = byName(db, name);
    if (!text)
        return std::nullopt;
    // The name is resolved before the transaction opens, so an unknown name writes nothing.
    db::Transaction tx(db);
    SetupRow::write(db, {{QStringLiteral("CodTexto"), text->codTexto}});
    tx.commit();
    return text->codTexto;
}

LetterTextForm LetterTexts::show(const db::Row& row)
{
    LetterTextForm f;
    f.codTexto = row.integer(u"CodTexto");
    f.nome = row.text(u"NomeTexto");
    f.textoInicial = row.text(u"TextoInicial");
    f.textoFinal = row.text(u"TextoFinal");
    return f;
}

records::Refusal LetterTexts::validate(db::Database& db, const LetterTextForm& form)
{
    return records::LookupRecord::validate(db, textos(), form.nome, form.codTexto);
}

db::Columns LetterTexts::moreColumns(const LetterTextForm& form)
{
    // Trimming happens on save, so the stored texts lose any leading and trailing blanks.
    return {{QStringLiteral("TextoInicial"), form.textoInicial.trimmed()},
            {QStringLiteral("TextoFinal"), form.textoFinal.trimmed()}};
}

records::Result LetterTexts::save(Session& session, records::Mode mode, const LetterTextForm& form)
{
    // The two extra columns travel alongside the name into the generic save.
    return records::LookupRecord::save(session, textos(), mode, form.codTexto, form.nome, moreColumns(form));
}

records::Result LetterTexts::remove(Session& session, std::int64_t codTexto)
{
    return records::LookupRecord::remove(session, textos(), codTexto);
}

lists::Filter LetterTexts::pickerFilter(const QString& comboText)
{
    const QString trimmed = comboText.trimmed();
    // Field 0 is the name field.
    if (trimmed.isEmpty())
        return {0, lists::Condition::Parte, QString()};
    // The combo text goes in trimmed: "  Aviso " filters on "Aviso".
    return {0, lists::Condition::Equal, trimmed};
}

} // namespace lumiro::correspondence
