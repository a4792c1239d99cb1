// The payment letter and cheque: the clause by payment form, the cheque's
// amount in figures and words, the condominium letterhead, and the
// letter's documents chosen by their keys and the third party's.
#include "expenses/PaymentLetter.h"

#include "ExpenseFixtures.h"
#include "../banking/BankingFixtures.h"

#include "expenses/AmountInWords.h"

#include "banking/FormaPagamento.h"
#include "core/SetupRow.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

// Unlike fraseJustificativo, an empty bank here drops ", do Banco" and leaves a single space
// before "de". CTT takes the Multibanco wording without its bank, cash names only the amount, and
// direct debit, Outra and no form give an empty clause.
TEST(PaymentLetterRules, TheClauseByPaymentForm)
{
    namespace forma = banking::forma;
    struct Case {
        // Optional so the last row can pass no form at all.
        std::optional<int> forma;
        const char* numero;
        const char* banco;
        const char* valor;
        const char* esperado;
    };
    const std::vector<Case> cases{
        {forma::Cheque, "5521", "BEX", "80", " o cheque nº 5521, do Banco BEX, de 80,00 € (OITENTA EUROS)"},
        {forma::Transferencia, "TR-9", "", "1234,56",
         " o comprovativo de transferência nº TR-9, de 1234,56 € (MIL DUZENTOS E TRINTA E QUATRO EUROS E CINQUENTA "
         "E SEIS CÊNTIMOS)"},
        {forma::Multibanco, "77", "BEX", "80", " o comprovativo de Pag. por MB nº 77, do Banco BEX, de 80,00 € (OITENTA EUROS)"},
        {forma::CTT, "77", "BEX", "80", " o comprovativo de Pag. por MB nº 77, de 80,00 € (OITENTA EUROS)"},
        {forma::Numerario, "", "BEX", "80", " a quantia de 80,00 € (OITENTA EUROS)"},
        {forma::DebitoDirecto, "9", "BEX", "80", ""},
        {forma::Outra, "9", "BEX", "80", ""},
        {std::nullopt, "9", "BEX", "80", ""},
    };
    // The expected clause is streamed as the failure label; the three empty rows share an empty
    // label.
    for (const Case& c : cases)
        EXPECT_EQ(clausulaPagamento(c.forma, QString::fromUtf8(c.numero), QString::fromUtf8(c.banco),
                                    test::euros(c.valor), 0),
                  QString::fromUtf8(c.esperado))
            << c.esperado;
}

// valorCheque pads the whole euros with zeros to eight digits before the comma, so 80 becomes
// 00000080,00. A nine-digit amount such as 123456789,01 is kept whole, not cut.
TEST(PaymentLetterRules, TheChequesAmountInFiguresAndWords)
{
    EXPECT_EQ(valorCheque(test::euros("80")), QStringLiteral("00000080,00"));
    EXPECT_EQ(valorCheque(test::euros("1000")), QStringLiteral("00001000,00"));
    EXPECT_EQ(valorCheque(test::euros("12345678,9")), QStringLiteral("12345678,90"));
    EXPECT_EQ(valorCheque(test::euros("123456789,01")), QStringLiteral("123456789,01"));
    // chequeValues takes the supplier, place, date and amount text. The assertions below expect
    // the supplier kept with its quotes, the place trimmed from " Porto ", the date as dd-MM-yyyy,
    // and 2500000 both in words and padded to 02500000,00.
    const report::Values v =
        chequeValues({QStringLiteral("Serviços \"Alfa\""), QStringLiteral(" Porto "), QDate(2024, 3, 20),
                      QStringLiteral("2500000")});
    EXPECT_EQ(v.text(QStringLiteral("extenso")), QStringLiteral("DOIS MILHÕES E QUINHENTOS MIL EUROS"));
    EXPECT_EQ(v.text(QStringLiteral("valor")), QStringLiteral("02500000,00"));
    EXPECT_EQ(v.text(QStringLiteral("fornecedor")), QStringLiteral("Serviços \"Alfa\""));
    EXPECT_EQ(v.text(QStringLiteral("local")), QStringLiteral("Porto"));
    EXPECT_EQ(v.text(QStringLiteral("data")), QStringLiteral("20-03-2024"));
}

namespace {

// A1 gets an address and a NIF, and B2 gets neither. Two third parties share one name. There are
// three expenses of 40: A1 number 1 and B2 number 2 of fornecedor_, and A1 number 3 of outro_.
class PaymentLetterTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Mar"));
        // The address's CRLF-separated parts become the letterhead's three lines in the test
        // below.
        db().exec(QStringLiteral("UPDATE TCondominio SET Morada = ?, NContribuinte = ? WHERE CodCondominio = 'A1'"),
                  {QStringLiteral("Rua do Sol, 1\r\n4000-100 Porto\r\nPortugal"), QStringLiteral("501234567")});
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Obras d'Água Lda"));
        // Given the same name as fornecedor_, so only matching by key keeps alheio_ out of the
        // letter.
        outro_ = test::addThirdParty(db(), QStringLiteral("Obras d'Água Lda"));
        const std::int64_t rubrica = test::addHeading(db(), QStringLiteral("Obras"));
        const auto add = [&](const char* cond, int numero, std::int64_t fornecedor) {
            return test::ExpenseRow{QString::fromLatin1(cond), false, numero, fornecedor, rubrica, QDate(2024, 3, 1),
                                    test::euros("40"), QDate(2024, 3, 20), {}, QStringLiteral("F-%1").arg(numero)}
                .insert(db());
        };
        a_ = add("A1", 1, fornecedor_);
        b_ = add("B2", 2, fornecedor_);
        alheio_ = add("A1", 3, outro_);
        // CabCorresp "C" is the setting under which the letterhead test expects one; "L" and "N"
        // give an empty Timbre there.
        SetupRow::write(db(), {{QStringLiteral("CabCorresp"), QStringLiteral("C")}});
    }
    // A cheque letter to fornecedor_ for the given document keys: cheque 5521 of BEX, 80 euros,
    // Porto on 20-03-2024.
    CartaOptions opcoes(QStringList documentos) const
    {
        CartaOptions o;
        o.fornecedor = fornecedor_;
        o.documentos = std::move(documentos);
        o.formaPagamento = banking::forma::Cheque;
        o.nDocPagam = QStringLiteral("5521");
        o.banco = QStringLiteral("BEX");
        o.valor = QStringLiteral("80");
        o.local = QStringLiteral("Porto");
        o.data = QDate(2024, 3, 20);
        return o;
    }
    // Document keys reach CartaOptions as text, which also lets the letter test slip in the
    // non-numeric key "x".
    static QString k(std::int64_t key) { return QString::number(key); }

    std::int64_t fornecedor_ = 0, outro_ = 0, a_ = 0, b_ = 0, alheio_ = 0;
};
LUMIRO_BOTH_ENGINES(PaymentLetterTest);

} // namespace

// A letterhead comes only with setting "C" and a single condominium. B2, with no NIF, still gets
// its name but an empty nif, while two distinct condominiums give an empty Timbre.
TEST_P(PaymentLetterTest, TheCondominiumLetterheadOnlyForOneCondominiumAndSetting)
{
    // "A1" and "a1 " are expected to count as one condominium, so codes are compared trimmed and
    // regardless of case.
    const Timbre um = timbreDaCarta(db(), QStringLiteral("C"), {QStringLiteral("A1"), QStringLiteral("a1 ")});
    EXPECT_EQ(um, (Timbre{QStringLiteral("Sol"),
                          {QStringLiteral("Rua do Sol, 1"), QStringLiteral("4000-100 Porto"), QStringLiteral("Portugal")},
                          QStringLiteral("NIF - 501234567")}));
    EXPECT_EQ(timbreDaCarta(db(), QStringLiteral("C"), {QStringLiteral("B2")}).nif, QString());
    EXPECT_EQ(timbreDaCarta(db(), QStringLiteral("C"), {QStringLiteral("B2")}).nome, QStringLiteral("Mar"));
    EXPECT_EQ(timbreDaCarta(db(), QStringLiteral("C"), {QStringLiteral("A1"), QStringLiteral("B2")}), Timbre{});
    EXPECT_EQ(timbreDaCarta(db(), QStringLiteral("L"), {QStringLiteral("A1")}), Timbre{});
    EXPECT_EQ(timbreDaCarta(db(), QStringLiteral("N"), {QStringLiteral("A1")}), Timbre{});
}

// Of the four keys, alheio_ (outro_'s document) and "x" give no row. The total is 40+40 = 80,00,
// and the B2 and A1 documents together set variosCondominios and leave out the timbre list.
TEST_P(PaymentLetterTest, TheLetterListsTheRunsDocumentsOfTheThirdPartyByKey)
{
    // A name with a quote; another third party of the same name; a key of
    // another third party's document among the run's.
    report::Values v = cartaValues(db(), opcoes({k(b_), k(a_), k(alheio_), QStringLiteral("x")}), 0);
    EXPECT_EQ(v.text(QStringLiteral("fornecedor")), QStringLiteral("Obras d'Água Lda"));
    const std::vector<report::Values>* docs = v.findList(QStringLiteral("documentos"));
    ASSERT_TRUE(docs);
    ASSERT_EQ(docs->size(), 2u);
    // b_'s document, number 2, comes first, then a_'s, whose document text is F-1.
    EXPECT_EQ((*docs)[0].text(QStringLiteral("numero")), QStringLiteral("2"));
    EXPECT_EQ((*docs)[1].text(QStringLiteral("documento")), QStringLiteral("F-1"));
    EXPECT_EQ(v.text(QStringLiteral("total")), QStringLiteral("80,00"));
    EXPECT_TRUE(v.flag(QStringLiteral("variosCondominios")));
    EXPECT_FALSE(v.findList(QStringLiteral("timbre")));
    EXPECT_EQ(v.text(QStringLiteral("clausula")), QStringLiteral(" o cheque nº 5521, do Banco BEX, de 80,00 € (OITENTA EUROS)"));
    EXPECT_EQ(v.text(QStringLiteral("localData")), QStringLiteral("Porto, 20-03-2024"));

    // One condominium: its letterhead; one expense never counts as several.
    v = cartaValues(db(), opcoes({k(a_)}), 0);
    EXPECT_FALSE(v.flag(QStringLiteral("variosCondominios")));
    ASSERT_TRUE(v.findList(QStringLiteral("timbre")));
    EXPECT_EQ(v.findList(QStringLiteral("timbre"))->at(0).text(QStringLiteral("nif")), QStringLiteral("NIF - 501234567"));
    CartaOptions uma = opcoes({k(a_), k(b_)});
    // With lote off, the flag stays false even though the two keys belong to A1 and B2.
    uma.lote = false;
    EXPECT_FALSE(cartaValues(db(), uma, 0).flag(QStringLiteral("variosCondominios")));
}

// pedidoDaDespesa rebuilds the letter request from the stored row. FormPagam 'C' reads back as
// Cheque, the bank comes from the linked account's BEX, and the value, third party, condominium
// and 20-03-2024 date come from the fixture's row.
TEST_P(PaymentLetterTest, AnExpenseSavedAsPaidGivesItsPaymentAsStored)
{
    const std::int64_t conta = test::addAccount(db(), QStringLiteral("BEX"), QStringLiteral("0012345"));
    // Links the BEX account so the request can name its bank.
    db().exec(QStringLiteral("UPDATE TDespesa SET FormPagam = 'C', NDocPagam = '5521', CodContaBancaria = ? "
                             "WHERE CodDespesa = ?"),
              {conta, a_});
    const std::optional<PedidoCarta> p = pedidoDaDespesa(db(), a_, true, true);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->lote);
    EXPECT_EQ(p->valor, test::euros("40"));
    EXPECT_EQ(p->formaPagamento, banking::forma::Cheque);
    EXPECT_EQ(p->nDocPagam, QStringLiteral("5521"));
    EXPECT_EQ(p->banco, QStringLiteral("BEX"));
    EXPECT_EQ(p->codFornecedor, fornecedor_);
    EXPECT_EQ(p->condominios, QStringList{QStringLiteral("A1")});
    EXPECT_EQ(p->data, QDate(2024, 3, 20));
    // An expense key with no row gives no request.
    EXPECT_FALSE(pedidoDaDespesa(db(), 9999, true, true));
}
