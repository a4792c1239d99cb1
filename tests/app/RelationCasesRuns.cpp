// The notices that the processing writers address to the payers of a
// condominium's fractions: a one-off charge of the fraction's owner,
// written through the press as its window calls it.
#include "RelationCases.h"

#include "processing/OneOffProcessing.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"

#include "processing/ProcessingFixtures.h"

using namespace lumiro;

namespace {
namespace FILE_LOCAL {

using test::races::kDone;

// The round's condominium: "P" and the round.
QString condominium(int n)
{
    return QStringLiteral("P%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
}

// Answers every question Yes and keeps what the press tells.
class Answers : public processing::oneoff::OneOffPrompts {
public:
    QStringList told;
    void tell(const QString& text, MessageKind) override { told << text; }
    bool ask(const QString&, bool) override { return true; }
    void print(std::int64_t) override {}
};

// An active condominium of the round in its exercise of 2024, with one
// fraction "A" in its one zone that the round's payer owns.
void givenCondominium(Session& s, int n)
{
    test::CondominiumSpec c = test::processing::chargedCondominium();
    c.codigo = condominium(n);
    c.nome = QStringLiteral("Avulso %1").arg(n);
    c.exercicio = 2024;
    test::addCondominium(s.db(), c);
    test::processing::addBudget(s.db(), c.codigo, QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    test::FractionSpec f = test::processing::chargedFraction();
    f.codigo = test::processing::fractionCode(QStringLiteral("A"));
    f.zona = test::addZone(s.db(), c.codigo, QStringLiteral("Geral"));
    f.permilagem = *Money::parse(QStringLiteral("1000"));
    f.percExtrProp = Money::fromUnits(100);
    f.proprietario = test::addPayer(s.db(), QStringLiteral("Dono %1").arg(n));
    test::addFraction(s.db(), c.codigo, f);
}

// An extraordinary charge of 50,00 to fraction "A", whose owner is `payer`
// while the press runs (a payer the window read before another deleted
// him), the round's own owner again afterwards.
QString charged(Session& s, int n, const db::Value& payer)
{
    const QString owner = QStringLiteral("UPDATE TFraccao SET CodProprietario = ? WHERE CodCondominio = ?");
    const db::Value own =
        s.db().scalar(QStringLiteral("SELECT CodPagador FROM TPagador WHERE Nome = ?"), {QStringLiteral("Dono %1").arg(n)});
    s.db().exec(owner, {payer, condominium(n)});
    struct Back {
        std::function<void()> step;
        ~Back() { step(); }
    } back{[&] { s.db().exec(owner, {own, condominium(n)}); }};
    processing::oneoff::OneOffRequest r;
    r.codCondominio = condominium(n);
    r.emissao = processing::oneoff::Emissao::Unico;
    r.dataEmissao = QDate(2024, 3, 15);
    r.dataVencimento = QDate(2024, 3, 25);
    r.tipo = processing::TipoProcessamento::Extraordinario;
    r.valor = QStringLiteral("50");
    r.descricao = QStringLiteral("Obras");
    processing::oneoff::GridRow row;
    row.codFraccao = test::processing::fractionCode(QStringLiteral("A"));
    row.valor = QStringLiteral("50,00");
    row.marcado = true;
    r.linhas = {row};
    Answers answers;
    const processing::oneoff::OneOffResult result = processing::oneoff::processar(s, r, answers);
    if (result.outcome == processing::oneoff::OneOffOutcome::Written)
        return kDone;
    if (result.failure)
        std::rethrow_exception(result.failure);
    for (const QString& text : answers.told)
        if (text == s.text(txt::PagadorInexistente))
            return test::races::refused(txt::PagadorInexistente);
    return QStringLiteral("refused: ") + answers.told.join(QStringLiteral(" / "));
}

const test::relations::Register cases(
    {},
    {
        {QStringLiteral("TAviso"), QStringLiteral("CodPagador"), QStringLiteral("processing::oneoff::processar"),
         givenCondominium, charged},
    });

} // namespace FILE_LOCAL
} // namespace
