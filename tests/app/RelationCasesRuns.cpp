// The notices that the processing writers address to the payers of a
// condominium's fractions, written as their windows call them: a one-off
// charge of the fraction's owner, and the penalty notices of a payer who
// pays late.
#include "RelationCases.h"

#include "processing/OneOffProcessing.h"
#include "processing/PenaltyNotices.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"

#include "processing/PenaltyFixtures.h"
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

// The round's condominium of penalties: "J" and the round, its exercise
// 2024, 4 % default interest and a fixed penalty of 10,00, one fraction "A".
QString penaltyCondominium(int n)
{
    return QStringLiteral("J%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
}

void givenPenalties(Session& s, int n)
{
    test::processing::penaltyCondominium(s.db(), penaltyCondominium(n), std::nullopt);
    test::processing::PenaltyTerms terms;
    terms.txJuroMora = Money::fromUnits(4);
    terms.tipoPenaliz = QStringLiteral("F");
    terms.penasPecVFixo = Money::fromUnits(10);
    test::processing::setPenalties(s.db(), penaltyCondominium(n), terms);
}

// The penalty notices at 31-03-2024 of `payer`, who owes 1000,00 on
// fraction "A" since 31-01-2024 while the table lists him (a notice the
// table read before another workstation deleted him), posted from the
// penalty table; the notice he owed goes afterwards, as if paid.
QString penalised(Session& s, int n, const db::Value& payer)
{
    test::processing::OwedNotice owed;
    owed.codPagador = payer.toInt();
    owed.emissao = QDate(2024, 1, 31);
    owed.debito = Money::fromUnits(1000);
    owed.nAviso = 0;
    const std::int64_t notice = test::processing::addNotice(s.db(), penaltyCondominium(n), owed);
    struct Paid {
        std::function<void()> step;
        ~Paid() { step(); }
    } paid{[&] { s.db().exec(QStringLiteral("DELETE FROM TAviso WHERE CodAviso = ?"), {notice}); }};
    const processing::PenaltyPosting posting = processing::criarAvisosPenalizacoes(
        s, QDate(2024, 3, 31),
        {{penaltyCondominium(n), test::processing::fractionCode(QStringLiteral("A")), payer.toInt()}});
    if (posting.recusa)
        return test::races::refused(posting.recusa.textId);
    return kDone;
}

const test::relations::Register cases(
    {},
    {
        {QStringLiteral("TAviso"), QStringLiteral("CodPagador"), QStringLiteral("processing::oneoff::processar"),
         givenCondominium, charged},
        {QStringLiteral("TAviso"), QStringLiteral("CodPagador"), QStringLiteral("processing::criarAvisosPenalizacoes"),
         givenPenalties, penalised},
    });

} // namespace FILE_LOCAL
} // namespace
