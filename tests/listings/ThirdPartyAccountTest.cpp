/*
 * Tests listaContaCorrenteTerceiros, which lists a third party's documents with their value, what
 * was paid and the balance, and its title function. The fixture seeds two users, an active and an
 * inactive condominium managed by the same user, three suppliers of which two share a name, two
 * headings and six documents from April to June 2025. run reads the listing with today fixed at
 * 30-06-2025, and documents flattens the outcome into one string per row, or one string for a
 * Refusal, so each case compares a single list. The cases cover how the period and listing kind
 * pick documents, how each criterion narrows them, which inputs are refused and the totals per
 * third party.
 */
#include "listings/ThirdPartyAccount.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// Two third parties named "Obras Silva" and "Limpezas Sol"; C001 (managed
// by "Gestora") and C009 (inactive). Documents, by name:
//   abril   expense of Silva 1 dated 20-04-2025, paid 10-05-2025, 100,00
//   maio    expense of Silva 1 dated 15-05-2025, paid 02-06-2025, 200,00
//   outro   expense of Silva 2 dated 05-05-2025, unpaid, 50,00
//   receita revenue of Silva 1 dated 20-05-2025, unpaid, 30,00
//   velho   expense of Silva 1 in C009 dated 06-05-2025, unpaid, 70,00
//   limpeza expense of Sol dated 25-05-2025 under "Limpeza", paid 31-05-2025, 45,50
class ThirdPartyAccountTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Users are inserted with plain SQL; condominiums refer to them by CodUtilizador, while
        // requests name them by Nome.
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora'), ('08', 'Outro')"));
        test::addCondominium(
            db(),
            {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Aurora"), .codGestor = QStringLiteral("07")});
        // C009 has the same manager 07 but the state the class comment calls inactive, so its
        // document "velho" appears only when inactive condominiums are asked for.
        test::addCondominium(db(),
                             {.codigo = QStringLiteral("C009"),
                              .nome = QStringLiteral("Velho"),
                              .estado = QStringLiteral("3"),
                              .codGestor = QStringLiteral("07")});
        auto supplier = [&](const char* nome) {
            return test::RowBuilder(QStringLiteral("TFornecedor"))
                .set(QStringLiteral("Nome"), QString::fromUtf8(nome))
                .insert(db(), QStringLiteral("CodFornecedor"));
        };
        // Two suppliers share one name but have distinct keys; the totals test shows the listing
        // keeping them apart.
        silva1_ = supplier("Obras Silva");
        silva2_ = supplier("Obras Silva");
        sol_ = supplier("Limpezas Sol");
        auto heading = [&](const char* nome) {
            return test::RowBuilder(QStringLiteral("TRubrica"))
                .set(QStringLiteral("Nome"), QString::fromUtf8(nome))
                .insert(db(), QStringLiteral("CodRubrica"));
        };
        const std::int64_t obras = heading("Obras");
        limpeza_ = heading("Limpeza");
        // Sets NReceita or NDespesa according to the kind, and leaves DtPag unset when the
        // document is unpaid.
        auto document = [&](const char* numero, std::int64_t fornecedor, const char* condominio, bool receita,
                            QDate data, QDate pago, std::int64_t cents, std::int64_t rubrica) {
            test::RowBuilder row{QStringLiteral("TDespesa")};
            row.set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
                .set(QStringLiteral("E"), receita)
                .set(QStringLiteral("CodFornecedor"), fornecedor)
                .set(QStringLiteral("CodRubrica"), rubrica)
                .set(QStringLiteral("NDocumento"), QString::fromLatin1(numero))
                .set(receita ? QStringLiteral("NReceita") : QStringLiteral("NDespesa"), std::int64_t(1))
                .set(QStringLiteral("DtDesp"), data)
                .set(QStringLiteral("Valor"), Money::fromCents(cents));
            if (pago.isValid())
                row.set(QStringLiteral("DtPag"), pago);
            row.insert(db());
        };
        document("abril", silva1_, "C001", false, QDate(2025, 4, 20), QDate(2025, 5, 10), 10000, obras);
        document("maio", silva1_, "C001", false, QDate(2025, 5, 15), QDate(2025, 6, 2), 20000, obras);
        document("outro", silva2_, "C001", false, QDate(2025, 5, 5), QDate(), 5000, obras);
        document("receita", silva1_, "C001", true, QDate(2025, 5, 20), QDate(), 3000, obras);
        document("velho", silva1_, "C009", false, QDate(2025, 5, 6), QDate(), 7000, obras);
        document("limpeza", sol_, "C001", false, QDate(2025, 5, 25), QDate(2025, 5, 31), 4550, limpeza_);
    }

    // A request covering May 2025 for the given listing kind, with every other criterion left at
    // its default.
    static ThirdPartyAccountRequest may(AccountListing listagem)
    {
        ThirdPartyAccountRequest r;
        r.listagem = listagem;
        r.period = {QDate(2025, 5, 1), QDate(2025, 5, 31)};
        return r;
    }

    ListingOutcome run(const ThirdPartyAccountRequest& r)
    {
        ListingContext context;
        // today serves as the end when the period has none, so it is fixed at 30-06-2025 to keep
        // the results stable.
        context.today = QDate(2025, 6, 30);
        return readListing(db(), context, [&](db::Database& d, const ListingContext& c) {
            return listaContaCorrenteTerceiros(d, r, c);
        });
    }
    // Each document as "number value paid payment-date", in print order.
    QStringList documents(const ThirdPartyAccountRequest& r)
    {
        const ListingOutcome outcome = run(r);
        // A refusal becomes one line naming its text and field, which RefusesWhatItCannotFind
        // compares against.
        if (const auto* refused = std::get_if<Refusal>(&outcome))
            return {QStringLiteral("refused %1 field %2").arg(refused->textId).arg(refused->field)};
        QStringList out;
        // Campo9 is the document number, Campo3 the value with revenues negative, Campo4 what was
        // paid by the end and Campo10 the payment date; trimmed drops the trailing space when
        // there is no date.
        for (const db::Row& row : asRows(std::get<ListingReport>(outcome).tabela1))
            out << QStringList{row.text(u"Campo9"), row.money(u"Campo3").format(), row.money(u"Campo4").format(),
                               row.date(u"Campo10").toString(QStringLiteral("dd-MM"))}
                       .join(u' ')
                       .trimmed();
        return out;
    }

    std::int64_t silva1_ = 0;
    std::int64_t silva2_ = 0;
    std::int64_t sol_ = 0;
    std::int64_t limpeza_ = 0;
};

LUMIRO_BOTH_ENGINES(ThirdPartyAccountTest);

TEST_P(ThirdPartyAccountTest, ThePeriodSelectsByTheListing)
{
    struct Case {
        const char* name;
        AccountListing listagem;
        bool excluirPagPosteriores;
        QStringList expected;
    };
    // For the current account, abril, dated 20-04, falls outside May. limpeza, paid 31-05, shows
    // 45,50 paid while maio, paid 02-06, shows 0,00, and velho is left out because its condominium
    // is inactive.
    const Case cases[] = {
        // By document date; a payment after the end is not yet a payment.
        {"conta corrente", AccountListing::ContaCorrente, false,
         {"limpeza 45,50 45,50 31-05", "maio 200,00 0,00", "receita -30,00 0,00", "outro 50,00 0,00"}},
        // Never paid.
        {"por liquidar", AccountListing::PorLiquidar, false, {"receita -30,00 0,00", "outro 50,00 0,00"}},
        // Unpaid at the end of the period: paid on 02-06 still counts as owed on 31-05.
        {"por liquidar at the end", AccountListing::PorLiquidar, true,
         {"maio 200,00 0,00", "receita -30,00 0,00", "outro 50,00 0,00"}},
        // By payment date: dated in April, paid in May.
        {"liquidados", AccountListing::Liquidados, false, {"limpeza 45,50 45,50 31-05", "abril 100,00 100,00 10-05"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThirdPartyAccountRequest r = may(c.listagem);
        r.excluirPagPosteriores = c.excluirPagPosteriores;
        // Rows come grouped by third party, Limpezas Sol before Obras Silva, and within one third
        // party in the date order the expectations show.
        EXPECT_EQ(documents(r), c.expected);
    }
    // No dates: from 01-01-1900 up to today.
    ThirdPartyAccountRequest all;
    all.fornecedor = silva1_;
    // With no period the end is today, 30-06-2025, so maio's payment on 02-06 now counts as 200,00
    // paid; velho is still left out as inactive.
    EXPECT_EQ(documents(all), (QStringList{"abril 100,00 100,00 10-05", "maio 200,00 200,00 02-06", "receita -30,00 0,00"}));
    ListingContext before;
    // With today at 16-05-2025, receita, dated 20-05, falls after the end, so two rows remain.
    before.today = QDate(2025, 5, 16);
    const ListingOutcome early = readListing(db(), before, [&](db::Database& d, const ListingContext& c) {
        return listaContaCorrenteTerceiros(d, all, c);
    });
    EXPECT_EQ(std::get<ListingReport>(early).tabela1.rows.size(), 2u);
    // A period with no start gives the caption "Até <end>"; one with both ends gives "De <start>
    // até <end>".
    EXPECT_EQ(std::get<ListingReport>(early).values.text(QStringLiteral("data")), QStringLiteral("Até 16-05-2025"));
    EXPECT_EQ(std::get<ListingReport>(run(may(AccountListing::ContaCorrente))).values.text(QStringLiteral("data")),
              QStringLiteral("De 01-05-2025 até 31-05-2025"));
}

TEST_P(ThirdPartyAccountTest, EachCriterionNarrowsTheDocuments)
{
    struct Case {
        const char* name;
        std::function<void(ThirdPartyAccountRequest&)> set;
        QStringList expected;
    };
    const Case cases[] = {
        // The chosen "Obras Silva" only, not the other of that name.
        {"third party", [&](ThirdPartyAccountRequest& r) { r.fornecedor = silva2_; }, {"outro 50,00 0,00"}},
        {"inactive included", [&](ThirdPartyAccountRequest& r) { r.fornecedor = silva1_; r.incluirInactivos = true; },
         {"velho 70,00 0,00", "maio 200,00 0,00", "receita -30,00 0,00"}},
        {"expenses", [](ThirdPartyAccountRequest& r) { r.documentos = ThirdPartyDocuments::Despesas; },
         {"limpeza 45,50 45,50 31-05", "maio 200,00 0,00", "outro 50,00 0,00"}},
        {"revenues", [](ThirdPartyAccountRequest& r) { r.documentos = ThirdPartyDocuments::Receitas; },
         {"receita -30,00 0,00"}},
        {"heading", [&](ThirdPartyAccountRequest& r) { r.rubrica = limpeza_; }, {"limpeza 45,50 45,50 31-05"}},
        {"manager of none", [](ThirdPartyAccountRequest& r) { r.gestor = QStringLiteral("Outro"); }, {}},
        {"manager", [](ThirdPartyAccountRequest& r) { r.gestor = QStringLiteral(" Gestora "); r.condominio = QStringLiteral("C001 - Aurora"); },
         {"limpeza 45,50 45,50 31-05", "maio 200,00 0,00", "receita -30,00 0,00", "outro 50,00 0,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThirdPartyAccountRequest r = may(AccountListing::ContaCorrente);
        c.set(r);
        EXPECT_EQ(documents(r), c.expected);
    }
}

TEST_P(ThirdPartyAccountTest, RefusesWhatItCannotFind)
{
    using F = ThirdPartyAccountField;
    struct Case {
        const char* name;
        std::function<void(ThirdPartyAccountRequest&)> set;
        int text;
        F field;
    };
    const Case cases[] = {
        // A typed manager that is no user stops the run rather than listing every manager's documents.
        {"manager", [](ThirdPartyAccountRequest& r) { r.gestor = QStringLiteral("Ninguém"); }, txt::RegistoInexistente, F::Gestor},
        {"third party", [](ThirdPartyAccountRequest& r) { r.fornecedor = 999; }, txt::RegistoInexistente, F::Fornecedor},
        {"heading", [](ThirdPartyAccountRequest& r) { r.rubrica = 999; }, txt::RegistoInexistente, F::Rubrica},
        {"unknown condominium", [](ThirdPartyAccountRequest& r) { r.condominio = QStringLiteral("C404"); },
         txt::RegistoInexistente, F::Condominio},
        {"inactive condominium", [](ThirdPartyAccountRequest& r) { r.condominio = QStringLiteral("C009"); },
         txt::EsteCondominioNaoEstaActivo, F::Condominio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A default request with no period; each case sets only the field under test, so the
        // refusal can only come from that field.
        ThirdPartyAccountRequest r;
        c.set(r);
        EXPECT_EQ(documents(r), QStringList{QStringLiteral("refused %1 field %2").arg(c.text).arg(int(c.field))});
    }
}

TEST_P(ThirdPartyAccountTest, TitlesAndTotalsPerThirdParty)
{
    struct Case {
        AccountListing listagem;
        ThirdPartyDocuments documentos;
        int title;
    };
    // Liquidados titles follow the document kind: payments to third parties for expenses, and
    // payments from third parties for revenues and for all documents.
    const Case cases[] = {
        {AccountListing::ContaCorrente, ThirdPartyDocuments::Despesas, txt::ContaCorrenteDeTerceiros},
        {AccountListing::PorLiquidar, ThirdPartyDocuments::Todos, txt::SaldosDeTerceiros},
        {AccountListing::Liquidados, ThirdPartyDocuments::Despesas, txt::PagamentosATerceiros},
        {AccountListing::Liquidados, ThirdPartyDocuments::Receitas, txt::PagamentosDeTerceiros},
        {AccountListing::Liquidados, ThirdPartyDocuments::Todos, txt::PagamentosDeTerceiros},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thirdPartyAccountTitle(c.listagem, c.documentos), c.title);

    // Each third party apart, even two of one name: what was invoiced, what was
    // paid by the end and the balance, a revenue counting against the expenses.
    ThirdPartyAccountRequest r = may(AccountListing::ContaCorrente);
    // Dropping the start takes in abril, dated in April; the end stays at 31-05-2025, so maio's
    // payment on 02-06 is not yet counted.
    r.period.start.reset();
    const ListingReport report = std::get<ListingReport>(run(r));
    EXPECT_EQ(report.number, 38);
    // Only tabela1 is laid out here; the criteria list is passed empty.
    const report::Values v = report.layout(asRows(report.tabela1), {});
    QStringList groups;
    for (const report::Values& g : *v.findList(QStringLiteral("grupos")))
        groups << QStringList{g.text(QStringLiteral("terceiro")), g.text(QStringLiteral("contagem")),
                              g.text(QStringLiteral("total_valor")), g.text(QStringLiteral("total_pago")),
                              g.text(QStringLiteral("total_saldo"))}
                      .join(u' ');
    // Silva 1: 100,00 + 200,00 - 30,00 = 270,00 invoiced, 100,00 paid by 31-05 and 170,00 owed;
    // Silva 2 owes 50,00; Sol is fully paid.
    EXPECT_EQ(groups, (QStringList{"Limpezas Sol 1 45,50 45,50 0,00", "Obras Silva 3 270,00 100,00 170,00",
                                   "Obras Silva 1 50,00 0,00 50,00"}));
    // The grand balance adds the groups: 0,00 + 170,00 + 50,00 = 220,00.
    EXPECT_EQ(v.text(QStringLiteral("total_saldo")), QStringLiteral("220,00"));
}

} // namespace
