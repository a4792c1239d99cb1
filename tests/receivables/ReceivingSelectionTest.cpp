/*
 * Checks the ReceivingSelection queries that fill a receiving screen's choices. These cover active
 * condominiums, the payers of a fraction or of a name, a typed fraction, a payer's condominiums
 * and fractions, payers by account number, a payer's usual bank data, the offered accounts and
 * balance, and the posting switch per payment form. seed() leaves A as the only active
 * condominium, giving B state "3" and C state "1". The helper methods only bind db() to the shared
 * receivables fixtures. Two plain TEST cases need no database: one merges payer data into typed
 * payment data, the other maps a request word to a mode.
 */
#include "receivables/ReceivingSelection.h"

#include "banking/FormaPagamento.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

namespace {

// Extracts the condominium codes, in order, for list comparison.
QStringList codes(const std::vector<estados::ActiveCondominium>& list)
{
    QStringList out;
    for (const auto& c : list)
        out << c.codigo;
    return out;
}

// Extracts the display texts, in order, for list comparison.
QStringList texts(const std::vector<banking::KeyedChoice>& list)
{
    QStringList out;
    for (const auto& c : list)
        out << c.text;
    return out;
}

} // namespace

class ReceivingSelectionTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A"), QStringLiteral("Jardins"));
        test::addCondominium(db(), QStringLiteral("B"), QStringLiteral("Mar"), QStringLiteral("3"));
        test::addCondominium(db(), QStringLiteral("C"), QStringLiteral("Obra"), QStringLiteral("1"));
    }

    std::int64_t payer(const QString& nome, const QString& referencia = QString(), const QString& banco = QString(),
                       const QString& conta = QString())
    {
        return test::receivingPayer(db(), nome, referencia, banco, conta);
    }
    void fraction(const QString& cond, const QString& code, const QString& nome, std::int64_t owner,
                  std::int64_t tenant = 0)
    {
        test::receivingFraction(db(), cond, code, nome, owner, tenant);
    }
    // valor is fixed at 10 and only debito varies, so "0" marks a notice already paid.
    void notice(const QString& cond, const QString& fraccao, std::int64_t pagador, const char* debito)
    {
        test::addNotice(db(), cond, {.fraccao = fraccao,
                                     .pagador = pagador,
                                     .valor = eur("10"),
                                     .debito = eur(debito)});
    }
    std::int64_t account(const QString& banco, const QString& conta, std::int64_t tipo = 1)
    {
        return test::bankAccount(db(), banco, conta, tipo);
    }
    void link(const QString& cond, std::int64_t conta, bool principal = false)
    {
        test::linkAccount(db(), cond, conta, principal);
    }
};

TEST_P(ReceivingSelectionTest, PerFractionOnlyActiveCondominiumsAreOffered)
{
    // B and C are both excluded, so a condominium with either state "3" or state "1" is not
    // offered.
    EXPECT_EQ(codes(ReceivingSelection::condominios(db())), QStringList{QStringLiteral("A")});
}

TEST_P(ReceivingSelectionTest, AFractionsPayersAreOwnerTenantAndFormerPayersStillOwing)
{
    const std::int64_t rita = payer(QStringLiteral("Rita Faria-Lopes"));
    const std::int64_t hugo = payer(QStringLiteral("Hugo Sá"));
    const std::int64_t paid = payer(QStringLiteral("Ana Paga"));
    const std::int64_t former = payer(QStringLiteral("Zé Antigo"));
    fraction(QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("R/C Esq"), rita, hugo);
    notice(QStringLiteral("A"), QStringLiteral("   1"), paid, "0");
    notice(QStringLiteral("A"), QStringLiteral("   1"), former, "5,00");
    notice(QStringLiteral("A"), QStringLiteral("   1"), former, "2,00");
    notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "10,00");
    notice(QStringLiteral("A"), QStringLiteral("   2"), paid, "3,00"); // another fraction

    const std::vector<PagadorEscolhido> entries =
        ReceivingSelection::pagadoresDaFraccao(db(), QStringLiteral("A"), QStringLiteral("   1"));
    const std::vector<PagadorEscolhido> expected{
        {rita, QStringLiteral("Rita Faria-Lopes"), PapelPagador::Proprietario},
        {hugo, QStringLiteral("Hugo Sá"), PapelPagador::Inquilino},
        {former, QStringLiteral("Zé Antigo"), PapelPagador::Antigo},
    };
    EXPECT_EQ(entries, expected);
    ASSERT_EQ(entries.size(), 3u);
    // An entry's text is the payer name, " - ", then the role text.
    EXPECT_EQ(entries[0].texto(0), QStringLiteral("Rita Faria-Lopes - ") + texto(txt::Proprietario));
    EXPECT_EQ(entries[1].texto(0), QStringLiteral("Hugo Sá - ") + texto(txt::Inquilino));
    EXPECT_EQ(entries[2].texto(0), QStringLiteral("Zé Antigo - ") + texto(txt::Antigo));
}

TEST_P(ReceivingSelectionTest, OwnerAndTenantOfOneNameStayApart)
{
    const std::int64_t owner = payer(QStringLiteral("Maria Silva"));
    const std::int64_t tenant = payer(QStringLiteral("Maria Silva"));
    const std::int64_t gone = payer(QStringLiteral("Sem Fracção"));
    fraction(QStringLiteral("A"), QStringLiteral("   3"), QStringLiteral("1º"), owner, tenant);
    // An owner whose row was deleted is no entry.
    fraction(QStringLiteral("A"), QStringLiteral("   4"), QStringLiteral("2º"), gone + 100);

    const auto entries = ReceivingSelection::pagadoresDaFraccao(db(), QStringLiteral("A"), QStringLiteral("   3"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].codPagador, owner);
    EXPECT_EQ(entries[1].codPagador, tenant);
    // Name lookup ignores surrounding spaces and letter case but needs the whole name. Both
    // same-named payers come back, distinguished by key.
    EXPECT_EQ(ReceivingSelection::pagadoresDeNome(db(), QStringLiteral(" maria silva ")),
              (std::vector<std::int64_t>{owner, tenant}));
    EXPECT_TRUE(ReceivingSelection::pagadoresDeNome(db(), QStringLiteral("Maria")).empty());
    EXPECT_TRUE(ReceivingSelection::pagadoresDaFraccao(db(), QStringLiteral("A"), QStringLiteral("   4")).empty());
}

TEST_P(ReceivingSelectionTest, ATypedFractionIsReadAsItsCode)
{
    fraction(QStringLiteral("A"), QStringLiteral("  12"), QStringLiteral("Loja"), 0);
    struct Case {
        const char* texto;
        bool found;
    };
    // A typed fraction is matched after trimming, and the part before " - " also matches. "12345",
    // "13", an empty string and a lone "-" match nothing.
    for (const Case& c : {Case{"12", true}, Case{" 12 ", true}, Case{"12 - Loja", true}, Case{"12345", false},
                          Case{"13", false}, Case{"", false}, Case{"-", false}}) {
        const auto f = ReceivingSelection::fraccao(db(), QStringLiteral("A"), QString::fromUtf8(c.texto));
        EXPECT_EQ(f.has_value(), c.found) << c.texto;
        if (f) {
            // The found item shows the code without its padding, followed by the name.
            EXPECT_EQ(f->item(), QStringLiteral("12 - Loja"));
        }
    }
    // The lookup is scoped to the condominium given, and B has no fraction "  12".
    EXPECT_FALSE(ReceivingSelection::fraccao(db(), QStringLiteral("B"), QStringLiteral("12")).has_value());
}

TEST_P(ReceivingSelectionTest, APayersCondominiumsAreTheActiveOnesOnce)
{
    const std::int64_t p = payer(QStringLiteral("Dono"));
    fraction(QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("1º"), p);
    fraction(QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("2º"), 0, p);
    fraction(QStringLiteral("B"), QStringLiteral("   1"), QStringLiteral("1º"), p);
    fraction(QStringLiteral("C"), QStringLiteral("   1"), QStringLiteral("1º"), 0, p);
    // p owns or rents in A twice, owns in B and rents in C. Only A is active, and it is listed
    // once.
    EXPECT_EQ(codes(ReceivingSelection::condominiosDoPagador(db(), p)), QStringList{QStringLiteral("A")});
    EXPECT_TRUE(ReceivingSelection::condominiosDoPagador(db(), p + 1).empty());
}

TEST_P(ReceivingSelectionTest, AChequesAccountFindsItsPayersAndTheirFractionsByKey)
{
    const std::int64_t ana = payer(QStringLiteral("Ana"), QString(), QStringLiteral("BPI"), QStringLiteral("40211355012 "));
    const std::int64_t bea = payer(QStringLiteral("Bea"), QString(), QStringLiteral("CGD"), QStringLiteral("40211355012"));
    payer(QStringLiteral("Outra"), QString(), QStringLiteral("CGD"), QStringLiteral("40211355013"));
    // The account number matches after trimming the stored trailing space, regardless of bank. A
    // different last digit does not match. The two payers come back in key order.
    EXPECT_EQ(texts(ReceivingSelection::pagadoresDaConta(db(), QStringLiteral("40211355012"))),
              (QStringList{QStringLiteral("Ana"), QStringLiteral("Bea")}));
    EXPECT_EQ(ReceivingSelection::pagadoresDaConta(db(), QStringLiteral("40211355012")).front().key, ana);
    // A blank account number finds nobody.
    EXPECT_TRUE(ReceivingSelection::pagadoresDaConta(db(), QStringLiteral(" ")).empty());

    // Two fractions of one condominium stay two entries, each with its code;
    // a closed condominium's fraction is the payer's too.
    fraction(QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("2º"), 0, bea);
    fraction(QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("1º"), bea);
    fraction(QStringLiteral("B"), QStringLiteral("   7"), QStringLiteral("Loja"), bea);
    fraction(QStringLiteral("A"), QStringLiteral("   3"), QStringLiteral("3º"), ana);
    // B is inactive yet its fraction is listed. The order is by condominium and then code, so "
    // 1" comes before "   2" even though it was inserted after it.
    const std::vector<FraccaoDoPagador> f = ReceivingSelection::fraccoesDoPagador(db(), bea);
    ASSERT_EQ(f.size(), 3u);
    QStringList items;
    for (const FraccaoDoPagador& x : f)
        items << x.item();
    EXPECT_EQ(items, (QStringList{QStringLiteral("A - Jardins / 1 - 1º"), QStringLiteral("A - Jardins / 2 - 2º"),
                                  QStringLiteral("B - Mar / 7 - Loja")}));
    // The item text trims the code, but the code field keeps its padding, and the role follows
    // whether the payer is owner or tenant of each fraction.
    EXPECT_EQ(f[0].fraccao.codigo, QStringLiteral("   1"));
    EXPECT_EQ(f[0].papel, PapelPagador::Proprietario);
    EXPECT_EQ(f[1].papel, PapelPagador::Inquilino);
    EXPECT_TRUE(ReceivingSelection::fraccoesDoPagador(db(), bea + 100).empty());
}

TEST_P(ReceivingSelectionTest, APayersUsualFormSelectsItsPlaceInTheList)
{
    struct Case {
        const char* referencia;
        int forma; // -1: no data
    };
    // A payer's Referencia selects the form: "2" transfer, "3" direct debit, "4" Multibanco, "6"
    // CTT, "1" cheque. "0", an empty string, "-1" and "9" give no data. Each case adds a fresh
    // payer P.
    for (const Case& c : {Case{"2", banking::forma::Transferencia}, Case{"3", banking::forma::DebitoDirecto},
                          Case{"4", banking::forma::Multibanco}, Case{"6", banking::forma::CTT},
                          Case{"1", banking::forma::Cheque}, Case{"0", -1}, Case{"", -1}, Case{"-1", -1},
                          Case{"9", -1}}) {
        SCOPED_TRACE(c.referencia);
        const std::int64_t p = payer(QStringLiteral("P"), QString::fromLatin1(c.referencia), QStringLiteral("BPI"),
                                     QStringLiteral("123"));
        const auto dados = ReceivingSelection::dadosBancariosPagador(db(), p);
        if (c.forma < 0) {
            EXPECT_FALSE(dados.has_value());
            continue;
        }
        ASSERT_TRUE(dados.has_value());
        EXPECT_EQ(dados->forma, c.forma);
        EXPECT_EQ(dados->banco, QStringLiteral("BPI"));
        EXPECT_EQ(dados->nConta, QStringLiteral("123"));
    }
    // An unknown payer key gives no data rather than an error.
    EXPECT_FALSE(ReceivingSelection::dadosBancariosPagador(db(), 424242).has_value());
}

TEST(ReceivingPaymentDataTest, APayerChoiceFillsThePaymentDataByMode)
{
    const DadosPagamento typed{banking::forma::Cheque, QStringLiteral("CGD"), QStringLiteral("999"),
                               QStringLiteral("CH-1")};
    const DadosBancarios transfer{banking::forma::Transferencia, QStringLiteral("BPI"), QStringLiteral("123")};
    const DadosPagamento filled{banking::forma::Transferencia, QStringLiteral("BPI"), QStringLiteral("123"),
                                QStringLiteral("CH-1")};
    struct Case {
        ModoRecebimento modo;
        bool leitor;
        std::optional<DadosBancarios> dados;
        DadosPagamento depois;
    };
    // When usual data exists and no cheque reader was used, form, bank and account are replaced by
    // the payer's data in both modes. The document number "CH-1" is always kept.
    const Case cases[] = {
        {ModoRecebimento::PorFraccao, false, transfer, filled},
        {ModoRecebimento::PorCondomino, false, transfer, filled},
        // Without usual data: per fraction the form is cleared and the bank
        // boxes stay; per payer the form stays and the bank boxes empty.
        {ModoRecebimento::PorFraccao, false, std::nullopt, {-1, typed.banco, typed.nConta, typed.nDocumento}},
        {ModoRecebimento::PorCondomino, false, std::nullopt, {typed.forma, {}, {}, typed.nDocumento}},
        // What the cheque reader filled is never overwritten.
        {ModoRecebimento::PorFraccao, true, transfer, typed},
        {ModoRecebimento::PorCondomino, true, std::nullopt, typed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReceivingSelection::aplicaDadosPagador(c.modo, typed, c.leitor, c.dados), c.depois)
            << int(c.modo) << " " << c.leitor << " " << c.dados.has_value();
}

TEST_P(ReceivingSelectionTest, AccountsOfTheChoiceWithThePrincipalChosen)
{
    const std::int64_t principal = account(QStringLiteral("Millennium"), QStringLiteral("111"));
    const std::int64_t other = account(QStringLiteral("BPI"), QStringLiteral("222"));
    const std::int64_t geral = account(QStringLiteral("Caixa"), QStringLiteral("900"), banking::kTipoContaUsoGeral);
    account(QStringLiteral("Abanca"), QStringLiteral("333")); // linked to nobody
    test::addCondominium(db(), QStringLiteral("D"), QStringLiteral("Sem principal"));
    link(QStringLiteral("A"), other);
    link(QStringLiteral("A"), principal, true);
    link(QStringLiteral("A"), geral); // offered once, among the general-use ones
    link(QStringLiteral("D"), other);
    db().exec(QStringLiteral("INSERT INTO contas.TMovimentos (nidConta, Valor, Aplicacao) VALUES (?, ?, 'MR')"),
              {principal, eur("-12,40")});

    EscolhaRecebimento escolha;
    escolha.condominio = QStringLiteral("A");
    // Caixa is linked to A as well as being general-use, yet it is listed once. Abanca is linked
    // nowhere and is not offered.
    const auto a = ReceivingSelection::contas(db(), escolha);
    EXPECT_EQ(texts(a.contas), (QStringList{QStringLiteral("Millennium - 111"), QStringLiteral("BPI - 222"),
                                            QStringLiteral("Caixa - 900")}));
    ASSERT_TRUE(a.principal.has_value());
    // principal is an index into contas, and here it lands on the account linked with
    // ContaPrincipal set.
    EXPECT_EQ(a.contas[*a.principal].key, principal);
    const SaldoMostrado saldo = ReceivingSelection::saldo(db(), principal);
    // The balance sums the account's movements. The single -12,40 movement gives that text and the
    // negative flag.
    EXPECT_EQ(saldo.texto, QStringLiteral("-12,40"));
    EXPECT_TRUE(saldo.negativo);

    escolha.condominio = QStringLiteral("D");
    const auto d = ReceivingSelection::contas(db(), escolha);
    // D is linked only to BPI, and Caixa is offered as a general-use account. D has no principal,
    // so no index is set.
    EXPECT_EQ(texts(d.contas), (QStringList{QStringLiteral("BPI - 222"), QStringLiteral("Caixa - 900")}));
    EXPECT_FALSE(d.principal.has_value());
    // With no account chosen, the balance text is zero.
    EXPECT_EQ(ReceivingSelection::saldo(db(), std::nullopt).texto, QStringLiteral("0,00"));
    // An account without movements is not flagged negative.
    EXPECT_FALSE(ReceivingSelection::saldo(db(), other).negativo);

    // Per payer without a condominium: the accounts of the condominiums
    // listed, or every account while none is.
    escolha.condominio.clear();
    escolha.modo = ModoRecebimento::PorCondomino;
    escolha.condominiosListados = {QStringLiteral("A"), QStringLiteral("D")};
    // The union of A's and D's accounts lists BPI once.
    EXPECT_EQ(texts(ReceivingSelection::contas(db(), escolha).contas),
              (QStringList{QStringLiteral("Millennium - 111"), QStringLiteral("BPI - 222"),
                           QStringLiteral("Caixa - 900")}));
    escolha.condominiosListados.clear();
    // With no condominium listed, all four accounts are offered, including the unlinked Abanca.
    EXPECT_EQ(ReceivingSelection::contas(db(), escolha).contas.size(), 4u);
}

TEST_P(ReceivingSelectionTest, AFormPostsByItsReceiptSwitch)
{
    // Each payment form is tied to one receipt switch in the setup row. This test writes the
    // switches and then reads the row back before asking.
    SetupRow::write(db(), {{QStringLiteral("RT"), true}, {QStringLiteral("RC"), false},
                           {QStringLiteral("DC"), true}, {QStringLiteral("RM"), true}});
    const SetupRow setup = SetupRow::read(db());
    EXPECT_TRUE(ReceivingSelection::formaLanca(setup, banking::forma::Transferencia));
    EXPECT_FALSE(ReceivingSelection::formaLanca(setup, banking::forma::Cheque));
    EXPECT_TRUE(ReceivingSelection::formaLanca(setup, banking::forma::CTT));
    // -1 stands for no chosen form and does not post.
    EXPECT_FALSE(ReceivingSelection::formaLanca(setup, -1));
}

TEST(ReceivingModeTest, TheRequestNamesTheMode)
{
    EXPECT_EQ(modoDoPedido(QStringLiteral("fraccao")), ModoRecebimento::PorFraccao);
    EXPECT_EQ(modoDoPedido(QStringLiteral("condomino")), ModoRecebimento::PorCondomino);
    // An empty request gives no mode instead of a default one.
    EXPECT_EQ(modoDoPedido(QString()), std::nullopt);
}

LUMIRO_BOTH_ENGINES(ReceivingSelectionTest);
