#include "listings/CondominiumsAccount.h"

#include "yearend/BalanceSheet.h"

#include "core/TextIds.h"

#include "generator/LargeDatabase.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// C001 "Aurora" (managed by "Gestora"): opening balances 200,00 (current)
// and 50,00 (reserve fund); notices of 700,00 (budget) and 100,00 (reserve
// fund) of which 440,00 and 60,00 were received; expenses of 400,00 of
// which 150,00 paid; a revenue of 30,00 not received; a credit of 40,00 of
// which 10,00 used. C002 "Brisa" has no documents; C009 is inactive.
class CondominiumsAccountTest : public test::EngineTest {
protected:
    void seed() override
    {
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora'), ('08', 'Outro')"));
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("C001"), QStringLiteral("Aurora"))
                                          .set(QStringLiteral("CodGestor"), QStringLiteral("07")));
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("C002"), QStringLiteral("Brisa"))
                                          .set(QStringLiteral("CodGestor"), QStringLiteral("08")));
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("C009"), QStringLiteral("Velho"), QStringLiteral("3")));
        test::zoneRow(QStringLiteral("C001"), QStringLiteral("Única"))
            .set(QStringLiteral("SaldoInicial"), Money::fromCents(20000))
            .set(QStringLiteral("SaldoInicialFR"), Money::fromCents(5000))
            .insert(db(), QStringLiteral("CodZona"));
        const std::int64_t ana = test::payerRow(QStringLiteral("Ana")).insert(db(), QStringLiteral("CodPagador"));
        auto notice = [&](const char* tipo, std::int64_t valor, std::int64_t debito) {
            return test::RowBuilder(QStringLiteral("TAviso"))
                .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                .set(QStringLiteral("CodFraccao"), QStringLiteral("   A"))
                .set(QStringLiteral("CodPagador"), ana)
                .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
                .set(QStringLiteral("DtEmissao"), QDate(2025, 3, 1))
                .set(QStringLiteral("Valor"), Money::fromCents(valor))
                .set(QStringLiteral("Debito"), Money::fromCents(debito))
                .insert(db(), QStringLiteral("CodAviso"));
        };
        const std::int64_t quota = notice("O", 70000, 26000);
        const std::int64_t fundo = notice("F", 10000, 4000);
        const std::int64_t credito = test::RowBuilder(QStringLiteral("TCredito"))
                                         .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                                         .set(QStringLiteral("CodPagador"), ana)
                                         .set(QStringLiteral("Data"), QDate(2025, 3, 2))
                                         .set(QStringLiteral("Valor"), Money::fromCents(4000))
                                         .set(QStringLiteral("Credito"), Money::fromCents(3000))
                                         .insert(db(), QStringLiteral("CodCredito"));
        const std::int64_t recibo = test::RowBuilder(QStringLiteral("TRecibo"))
                                        .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                                        .set(QStringLiteral("CodPagador"), ana)
                                        .set(QStringLiteral("Data"), QDate(2025, 3, 10))
                                        .set(QStringLiteral("Valor"), Money::fromCents(49000))
                                        .insert(db(), QStringLiteral("CodRecibo"));
        for (const auto& [tipo, doc, cents] : {std::tuple{"A", quota, 44000}, std::tuple{"A", fundo, 6000},
                                               std::tuple{"C", credito, 1000}})
            test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), recibo)
                .set(QStringLiteral("TipoDoc"), QString::fromLatin1(tipo))
                .set(QStringLiteral("CodDoc"), doc)
                .set(QStringLiteral("Valor"), Money::fromCents(cents))
                .insert(db());
        auto document = [&](bool receita, std::int64_t cents, QDate pago, const char* tipo) {
            test::RowBuilder row{QStringLiteral("TDespesa")};
            row.set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                .set(QStringLiteral("E"), receita)
                .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
                .set(QStringLiteral("DtDesp"), QDate(2025, 3, 5))
                .set(QStringLiteral("Valor"), Money::fromCents(cents));
            if (pago.isValid())
                row.set(QStringLiteral("DtPag"), pago);
            row.insert(db());
        };
        document(false, 15000, QDate(2025, 3, 20), "O");
        document(false, 25000, QDate(2025, 4, 20), "");   // paid after the date: still to pay
        document(true, 3000, QDate(), "");
    }

    ListingOutcome run(const CondominiumsAccountRequest& r)
    {
        ListingContext context;
        context.today = QDate(2025, 3, 31);
        return readListing(db(), context, [&](db::Database& d, const ListingContext& c) {
            return listaContaCorrenteCondominios(d, r, c);
        });
    }
    // The figures of every condominium listed for `r`, by code.
    std::map<QString, CondominiumBalances> balances(const CondominiumsAccountRequest& r)
    {
        std::map<QString, CondominiumBalances> out;
        for (const db::Row& row : asRows(std::get<ListingReport>(run(r)).tabela1))
            out[row.text(u"Campo1")] = {row.money(u"Campo3"), row.money(u"Campo4"), row.money(u"Campo5"),
                                        row.money(u"Campo6")};
        return out;
    }
    // With both scopes at `dia`, where no document is paid before it is
    // dated and each receipt's value is its notice lines less its credit
    // lines: the cash is the balance sheet's cash and banks, what is to be
    // received is what owners and third parties owe less the owners'
    // advances, and what is to be paid is owed to suppliers. Answers the
    // condominiums checked.
    int expectBalanceSheet(const QDate& dia)
    {
        CondominiumsAccountRequest r;
        r.ate = dia;
        r.fundoReserva = true;
        int checked = 0;
        for (const auto& [code, b] : balances(r)) {
            SCOPED_TRACE(code.toStdString() + " at " + dia.toString(Qt::ISODate).toStdString());
            const yearend::BalanceSheet sheet = yearend::balanco(db(), code, dia);
            EXPECT_EQ(b.caixa, sheet.caixa + sheet.bancoGC + sheet.bancoFR);
            EXPECT_EQ(b.aReceber, sheet.divCondominos - sheet.adiantCondominos + sheet.divTerceiros);
            EXPECT_EQ(b.aPagar, sheet.divFornecedores);
            ++checked;
        }
        return checked;
    }
    // Each row as "code economic cash to-receive to-pay".
    QStringList rows(const CondominiumsAccountRequest& r)
    {
        const ListingOutcome outcome = run(r);
        QStringList out;
        if (const auto* refused = std::get_if<Refusal>(&outcome)) {
            out << QStringLiteral("refused %1").arg(refused->textId);
            return out;
        }
        for (const db::Row& row : asRows(std::get<ListingReport>(outcome).tabela1))
            out << QStringList{row.text(u"Campo1"), row.money(u"Campo3").format(), row.money(u"Campo4").format(),
                               row.money(u"Campo5").format(), row.money(u"Campo6").format()}
                       .join(u' ');
        return out;
    }
};

LUMIRO_BOTH_ENGINES(CondominiumsAccountTest);

TEST_P(CondominiumsAccountTest, TheFourBalancesOfEachScope)
{
    struct Case {
        bool correntes, fundo;
        const char* expected;
    };
    const Case cases[] = {
        {true, false, "C001 530,00 520,00 260,00 250,00"},
        {false, true, "C001 150,00 110,00 40,00 0,00"},
        {true, true, "C001 680,00 630,00 300,00 250,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CondominiumsAccountRequest r;
        r.condominio = QStringLiteral("C001");
        r.correntes = c.correntes;
        r.fundoReserva = c.fundo;
        EXPECT_EQ(rows(r), QStringList{QString::fromUtf8(c.expected)});
    }
    // Every active condominium; one without documents shows nothing owed.
    CondominiumsAccountRequest all;
    EXPECT_EQ(rows(all), (QStringList{QStringLiteral("C001 530,00 520,00 260,00 250,00"),
                                      QStringLiteral("C002 0,00 0,00 0,00 0,00")}));
    // Before the documents: the opening balance alone.
    all.ate = QDate(2025, 2, 28);
    EXPECT_EQ(rows(all).first(), QStringLiteral("C001 200,00 200,00 0,00 0,00"));
}

TEST_P(CondominiumsAccountTest, BothScopesMeetTheBalanceSheet)
{
    for (const QDate& dia : {QDate(2025, 3, 1), QDate(2025, 3, 10), QDate(2025, 3, 31), QDate(2025, 4, 30)})
        EXPECT_EQ(expectBalanceSheet(dia), 2);
}

TEST_P(CondominiumsAccountTest, RefusesWhatCannotBeListed)
{
    struct Case {
        const char* condominio;
        const char* gestor;
        bool correntes, fundo;
        int text;
    };
    const Case cases[] = {
        {"C001", "Outro", true, false, txt::NaoExisteNenhumCondominioNestasCondicoes},
        {"", "", false, false, txt::SeleccioneUmDosValores},
        {"", "Ninguém", true, false, txt::RegistoInexistente},
        {"C009", "", true, false, txt::EsteCondominioNaoEstaActivo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CondominiumsAccountRequest r;
        r.condominio = QString::fromUtf8(c.condominio);
        r.gestor = QString::fromUtf8(c.gestor);
        r.correntes = c.correntes;
        r.fundoReserva = c.fundo;
        EXPECT_EQ(rows(r), QStringList{QStringLiteral("refused %1").arg(c.text)});
    }
    CondominiumsAccountRequest r;
    r.gestor = QStringLiteral("Gestora");
    EXPECT_EQ(rows(r).size(), 1);
    const ListingOutcome outcome = run(r);
    EXPECT_EQ(std::get<ListingReport>(outcome).values.text(QStringLiteral("gestor")), QStringLiteral("Gestor: Gestora"));
    EXPECT_EQ(std::get<ListingReport>(outcome).values.text(QStringLiteral("data")), QStringLiteral("Até 31-03-2025"));
}

// A small generated firm: two years of notices, receipts, credit notes,
// expenses and revenues over its condominiums.
class CondominiumsAccountFirmTest : public CondominiumsAccountTest {
protected:
    void seed() override
    {
        for (const char* table : {"TFraccao", "TZona", "TOrcamento", "TCondominio", "TContador"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        bench::GeneratorOptions o;
        o.seed = 5;
        o.scale = 0.02;
        o.years = 2;
        bench::generateLargeDatabase(db(), o);
        // The receipts whose lines were lost on purpose hold money no line accounts for.
        db().exec(QStringLiteral("DELETE FROM TRecibo WHERE CodRecibo NOT IN (SELECT CodRecibo FROM TLinhasRecibo)"));
    }
};

LUMIRO_BOTH_ENGINES(CondominiumsAccountFirmTest);

TEST_P(CondominiumsAccountFirmTest, EveryRowMeetsTheIdentityAndTheBalanceSheet)
{
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TDespesa WHERE DtPag < DtDesp")).toInt(), 0);
    int rows = 0;
    for (const QDate& dia : {QDate(2023, 6, 30), QDate(2024, 12, 31)}) {
        for (const auto& [correntes, fundo] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
            CondominiumsAccountRequest r;
            r.ate = dia;
            r.correntes = correntes;
            r.fundoReserva = fundo;
            for (const auto& [code, b] : balances(r)) {
                EXPECT_EQ(b.economico, b.caixa + b.aReceber - b.aPagar) << code.toStdString();
                ++rows;
            }
        }
        EXPECT_GE(expectBalanceSheet(dia), 3);
    }
    EXPECT_GE(rows, 18);
    // The figures are not all nothing.
    CondominiumsAccountRequest r;
    r.ate = QDate(2024, 12, 31);
    for (const auto& [code, b] : balances(r))
        EXPECT_NE(b.economico, Money()) << code.toStdString();
}

} // namespace
