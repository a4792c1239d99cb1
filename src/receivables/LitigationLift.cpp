/*
 * Finds the fractions whose notices a save paid, keeps those in litigation that owe nothing more,
 * and clears their litigation fields one fraction at a time. fraccoesPagas reduces the paid
 * notices to distinct fractions, and fraccoesARetirar checks each one in the database.
 * perguntaRetirarContencioso and podeRetirarContencioso provide the question and the rights gate
 * shown before retiraContencioso writes the fraction in a record write of its own.
 */
#include "LitigationLift.h"

#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Validators.h"
#include "core/db/Database.h"

namespace lumiro::receivables {

namespace {

// Builds the comparison key: trimmed, upper-cased, with the fraction padded on the left to 4. For
// example, "1a" and "  1A" both give "  1A".
FraccaoPaga chave(const FraccaoPaga& f)
{
    return {f.condominio.trimmed().toUpper(), validators::alinhaDireita(f.fraccao.trimmed(), 4).toUpper()};
}

} // namespace

std::vector<FraccaoPaga> fraccoesPagas(const std::vector<FraccaoPaga>& dosAvisos)
{
    std::vector<FraccaoPaga> out;
    std::vector<FraccaoPaga> vistas;
    for (const FraccaoPaga& f : dosAvisos) {
        const FraccaoPaga k = chave(f);
        // Entries with a blank condominium or fraction are skipped, and so are entries whose key
        // was already seen. The first occurrence's spelling is kept, trimmed and padded but not
        // upper-cased.
        if (k.condominio.isEmpty() || k.fraccao.trimmed().isEmpty()
            || std::find(vistas.begin(), vistas.end(), k) != vistas.end())
            continue;
        vistas.push_back(k);
        out.push_back({f.condominio.trimmed(), validators::alinhaDireita(f.fraccao.trimmed(), 4)});
    }
    return out;
}

std::vector<FraccaoPaga> fraccoesARetirar(db::Database& db, const std::vector<FraccaoPaga>& pagas)
{
    // Half a cent either way counts as settled.
    const Money meioCentimo = Money::fromRaw(Money::Scale / 200);
    std::vector<FraccaoPaga> out;
    for (const FraccaoPaga& f : pagas) {
        const std::optional<db::Row> fraccao = db.queryOne(
            QStringLiteral("SELECT DtInicioContenc FROM TFraccao WHERE CodCondominio = ? AND CodFraccao = ?"),
            {f.condominio, f.fraccao});
        // A fraction that no longer exists, or has no litigation start date, is skipped.
        if (!fraccao || !fraccao->date(u"DtInicioContenc").isValid())
            continue;
        // Counts the fraction's notices whose debit lies outside the range from minus to plus half
        // a cent. A debit of exactly half a cent is settled, while a debit of one cent, or a
        // negative debit beyond half a cent, keeps the fraction in litigation.
        const int emDivida = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = ? "
                                                      "AND CodFraccao = ? AND (Debito > ? OR Debito < ?)"),
                                       {f.condominio, f.fraccao, meioCentimo, -meioCentimo})
                                 .toInt();
        if (emDivida == 0)
            out.push_back(f);
    }
    return out;
}

QString perguntaRetirarContencioso(ModoRecebimento modo, const FraccaoPaga& f, int lang)
{
    // The fraction is shown trimmed between quotes, and the mode picks which question text follows
    // it.
    return texto(txt::AFraccao, lang) + QStringLiteral(" '") + f.fraccao.trimmed() + QStringLiteral("' ")
           + texto(modo == ModoRecebimento::PorFraccao ? txt::EstaEmContenciosoDesejaRetiraLa
                                                       : txt::EstaContenciosoRetiraLaDesseModo,
                   lang);
}

bool podeRetirarContencioso(Session& session)
{
    // Only the allowed flag of the rights answer is returned.
    return rights::requireRight(session, QStringLiteral("Fraccao"), rights::Right::Alterar, 0).allowed;
}

records::Refusal retiraContencioso(Session& session, const FraccaoPaga& f)
{
    // The condominium, then the fraction: a fraction deleted meanwhile is
    // told as gone, never lifted in silence.
    const records::RowTable fraccoes{.rightsKey = QStringLiteral("Fraccao"),
                                     .table = QStringLiteral("TFraccao"),
                                     .keyColumn = QStringLiteral("CodFraccao"),
                                     .missingText = txt::FraccaoInexistente,
                                     .scopeColumn = QStringLiteral("CodCondominio"),
                                     .right = rights::Right::Alterar};
    // The trimmed condominium is used both to scope the fraction's key and to hold the condominium
    // row.
    const QString condominio = f.condominio.trimmed();
    // Writes a Null start date and state 0 to the fraction found by code within the condominium.
    // The first hook holds the condominium and answers with the missing-fraction text when that
    // fails.
    const records::Result r = records::writeRow(
        session, fraccoes, records::Mode::Alter, {f.fraccao, condominio},
        [] { return db::Columns{{QStringLiteral("DtInicioContenc"), db::Value()}, {QStringLiteral("CodEstadoContenc"), 0}}; },
        {.first = [&](db::Database& db) {
             return records::holdCondominium(db, condominio) ? records::FirstAnswer()
                                                             : records::FirstAnswer::missing(txt::FraccaoInexistente);
         }});
    return r.refusal;
}

} // namespace lumiro::receivables
