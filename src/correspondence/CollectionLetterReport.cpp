/*
 * Builds the values of the collection letters. Lines come from the caller or, when none are given
 * as on the command line, from every fraction of the condominium passed through letterLines and
 * keepOwedLetters. The lines are then grouped into letters by payer, and also by fraction unless
 * grouped. Each letter carries the named text's opening and closing, the optional place-and-date
 * line, its lines and their total. registerReports exposes this as report 27.
 */
#include "CollectionLetterReport.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"
#include "core/report/StandardValues.h"
#include "correspondence/LetterTexts.h"

#include <map>
#include <utility>

namespace lumiro::correspondence {

namespace {

std::vector<LetterLine> everyLine(db::Database& db, const CollectionLetterOptions& options)
{
    // The request lists every fraction in code order and leaves the remaining fields at the
    // request's defaults.
    LetterRequest r;
    r.codCondominio = options.codCondominio.trimmed();
    r.texto = options.texto;
    r.agrupar = options.agrupar;
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome FROM TFraccao WHERE CodCondominio = ? ORDER BY CodFraccao"),
               {r.codCondominio}, [&r](const db::Row& row) {
                   r.fraccoes.push_back({row.text(u"CodFraccao"), row.text(u"Nome")});
                   return true;
               });
    // Language offset 0 is passed here, so blank credit descriptions take the credit text at that
    // offset whatever the report's language.
    std::vector<LetterLine> lines = letterLines(db, r, 0);
    // Letters whose lines do not sum above zero are dropped before they are printed.
    keepOwedLetters(lines, r.agrupar);
    return lines;
}

} // namespace

report::Values collectionLetterValues(db::Database& db, const CollectionLetterOptions& options, int languageOffset)
{
    const std::vector<LetterLine> lines = options.linhas ? *options.linhas : everyLine(db, options);
    // With no text of that name, every letter gets an empty opening and closing.
    const std::optional<LetterTextForm> text = LetterTexts::byName(db, options.texto);

    report::Values v = report::documentValues(db, options.codCondominio.trimmed(), languageOffset);
    // The letters in the order their first lines come, each addressee (and
    // fraction) once.
    std::vector<report::Values> letters;
    std::vector<Money> totals;
    // Maps a letter's key to its position, so letters keep the order of their first lines rather
    // than key order. Example, grouped: lines (payer 5, A), (payer 3, B), (payer 5, C) give letter
    // 5 with two lines, then letter 3. Not grouped, the same lines give three letters.
    std::map<std::pair<std::int64_t, QString>, std::size_t> index;
    for (const LetterLine& l : lines) {
        const auto key = std::make_pair(l.codPagador, options.agrupar ? QString() : l.codFraccao);
        auto it = index.find(key);
        if (it == index.end()) {
            report::Values letter;
            letter.set(QStringLiteral("destinatario"), l.destinatario);
            letter.set(QStringLiteral("morada"), l.morada);
            letter.set(QStringLiteral("textoInicial"), text ? text->textoInicial : QString());
            letter.set(QStringLiteral("textoFinal"), text ? text->textoFinal : QString());
            letter.set(QStringLiteral("localData"), options.localData);
            letter.set(QStringLiteral("temLocalData"), !options.localData.isEmpty());
            letter.set(QStringLiteral("primeira"), letters.empty());
            letters.push_back(std::move(letter));
            totals.push_back(Money());
            it = index.emplace(key, letters.size() - 1).first;
        }
        // Each line is appended to its letter's "linhas" list.
        report::Values& item = letters[it->second].append(QStringLiteral("linhas"));
        item.set(QStringLiteral("fraccao"), l.fraccao);
        item.set(QStringLiteral("descricao"), l.descricao);
        item.set(QStringLiteral("numero"), l.numero);
        item.set(QStringLiteral("emissao"), l.emissao);
        item.set(QStringLiteral("vencimento"), l.vencimento);
        item.set(QStringLiteral("valor"), l.valor);
        // Totals run in a parallel vector, and credits, being negative, lower them. The totals are
        // written only after the loop, once every line has been counted.
        totals[it->second] = totals[it->second] + l.valor;
    }
    for (std::size_t i = 0; i < letters.size(); ++i)
        letters[i].set(QStringLiteral("total"), totals[i]);
    v.setList(QStringLiteral("cartas"), std::move(letters));
    return v;
}

void registerReports(report::ReportRegistry& registry)
{
    registry.add(
        kCollectionLetterReport,
        [](db::Database& db, const CollectionLetterOptions& options, const report::ReportContext& context) {
            report::BuiltReport built;
            // porCondomino only picks the title, and the command-line options never set it.
            built.title = texto(options.porCondomino ? txt::CartasDeCobrancaPorCondomino : txt::CartasDeCobrancaPorFraccao,
                                context.languageOffset);
            built.values = collectionLetterValues(db, options, context.languageOffset);
            return built;
        },
        report::OptionFields<CollectionLetterOptions>()
            .field("condominio", &CollectionLetterOptions::codCondominio)
            .field("texto", &CollectionLetterOptions::texto)
            .field("agrupar", &CollectionLetterOptions::agrupar)
            .field("localdata", &CollectionLetterOptions::localData));
}

} // namespace lumiro::correspondence
