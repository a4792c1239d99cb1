// The debit note and the receipt of a revenue: what they show of the
// document and its payment, the message and the copies the settings ask for.
#include "expenses/RevenueDocument.h"

#include "ExpenseFixtures.h"

#include "core/SetupRow.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {

// Blank input, even made only of spaces and line breaks, prints nothing. Any other text gets the
// "Mensagem:" label, and every CRLF or lone CR becomes a single "\n", so "Obrigado\r\nVolte
// sempre" prints as "Mensagem:Obrigado\nVolte sempre".
TEST(RevenueDocument, TheMessageKeepsItsLinesAfterItsLabel)
{
    struct Case {
        const char* name;
        QString typed;
        QString printed;
    };
    const Case cases[] = {
        {"blank", QStringLiteral("  \r\n "), QString()},
        {"one line", QStringLiteral("Pague até dia 8"), QStringLiteral("Mensagem:Pague até dia 8")},
        {"two lines", QStringLiteral("Obrigado\nVolte sempre"), QStringLiteral("Mensagem:Obrigado\nVolte sempre")},
        {"a Windows line break", QStringLiteral("Obrigado\r\nVolte sempre"), QStringLiteral("Mensagem:Obrigado\nVolte sempre")},
        {"a lone carriage return", QStringLiteral("Obrigado\rVolte"), QStringLiteral("Mensagem:Obrigado\nVolte")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mensagemDocumento(c.typed, 0), c.printed) << c.name;
}

// The tests below read the condominium, third party, heading and revenue row that the seed adds to
// the database.
class RevenueDocumentTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Vale"));
        // The name holds an apostrophe and an accented letter, so the test checks that the
        // document prints it unchanged.
        terceiro_ = test::RowBuilder(QStringLiteral("TFornecedor"))
                        .set(QStringLiteral("Nome"), QStringLiteral("Obras d'Água Lda"))
                        .set(QStringLiteral("Morada"), QStringLiteral("Rua Nova 1"))
                        .set(QStringLiteral("NContribuinte"), QStringLiteral("501234567"))
                        .insert(db(), QStringLiteral("CodFornecedor"));
        rubrica_ = test::addHeading(db(), QStringLiteral("Aluguer"));
        // The true flag makes this row a revenue, numbered 4, paid on 9 March 2024. "1234,5" uses
        // a decimal comma and is printed later as "1.234,50" and in words as euros and cêntimos.
        receita_ = test::ExpenseRow{QStringLiteral("C2"), true, 4, terceiro_, rubrica_, QDate(2024, 3, 1),
                                    *Money::parse(QStringLiteral("1234,5")), QDate(2024, 3, 9)}
                       .insert(db());
        // The payment form and the payment document number are set separately from the row
        // builder. The receipt shows "TR-88" as nDocPagam.
        db().exec(QStringLiteral("UPDATE TDespesa SET FormPagam = 'T', NDocPagam = 'TR-88' WHERE CodDespesa = ?"),
                  {receita_});
    }
    // These are the row ids the seed fills, which the tests pass back to the functions under test.
    std::int64_t terceiro_ = 0;
    std::int64_t rubrica_ = 0;
    std::int64_t receita_ = 0;
};

TEST_P(RevenueDocumentTest, TheReceiptTellsThePaymentAndTheDebitNoteAsksForIt)
{
    // The request asks for a receipt with a bank line, a message and copy count 2, which the
    // document names "Duplicado".
    const report::Values recibo = documentoReceitaValues(
        db(), {receita_, true, QStringLiteral("BEX - 0012345"), QStringLiteral("Obrigado"), 2}, 0);
    EXPECT_EQ(recibo.text(QStringLiteral("titulo")), QStringLiteral("Recibo"));
    EXPECT_EQ(recibo.text(QStringLiteral("documento")), QStringLiteral("Receita nº 4"));
    EXPECT_EQ(recibo.text(QStringLiteral("terceiro")), QStringLiteral("Obras d'Água Lda"));
    EXPECT_EQ(recibo.text(QStringLiteral("nContribuinte")), QStringLiteral("501234567"));
    EXPECT_EQ(recibo.text(QStringLiteral("valor")), QStringLiteral("1.234,50"));
    EXPECT_EQ(recibo.text(QStringLiteral("valorExtenso")),
              QStringLiteral("MIL DUZENTOS E TRINTA E QUATRO EUROS E CINQUENTA CÊNTIMOS"));
    EXPECT_EQ(recibo.text(QStringLiteral("dataPagamento")), QStringLiteral("09-03-2024"));
    EXPECT_EQ(recibo.text(QStringLiteral("nDocPagam")), QStringLiteral("TR-88"));
    EXPECT_EQ(recibo.text(QStringLiteral("banco")), QStringLiteral("BEX - 0012345"));
    EXPECT_EQ(recibo.text(QStringLiteral("nomeVia")), QStringLiteral("Duplicado"));
    EXPECT_EQ(recibo.text(QStringLiteral("mensagem")), QStringLiteral("Mensagem:Obrigado"));

    // A debit note asks for the payment, so its bank, payment date and payment form stay empty.
    // With no message typed, temMensagem is false.
    const report::Values aviso = documentoReceitaValues(db(), {receita_, false, QString(), QString(), 1}, 0);
    EXPECT_EQ(aviso.text(QStringLiteral("titulo")), QStringLiteral("Aviso de débito"));
    EXPECT_FALSE(aviso.flag(QStringLiteral("recibo")));
    EXPECT_TRUE(aviso.text(QStringLiteral("banco")).isEmpty());
    EXPECT_TRUE(aviso.text(QStringLiteral("dataPagamento")).isEmpty());
    EXPECT_TRUE(aviso.text(QStringLiteral("forma")).isEmpty());
    EXPECT_FALSE(aviso.flag(QStringLiteral("temMensagem")));

    // An expense or a document gone has no such document.
    const std::int64_t despesa =
        test::ExpenseRow{QStringLiteral("C2"), false, 1, terceiro_, rubrica_, QDate(2024, 3, 1), Money::fromUnits(5)}.insert(db());
    // This row has the revenue flag false, so it is an expense and is rejected.
    EXPECT_THROW(documentoReceitaValues(db(), {despesa, true}, 0), std::invalid_argument);
    // An id 100 past the revenue matches no row.
    EXPECT_THROW(documentoReceitaValues(db(), {receita_ + 100, true}, 0), std::invalid_argument);
}

TEST_P(RevenueDocumentTest, TheCopiesPreselectedComeFromTheSettingOfTheDocument)
{
    struct Case {
        const char* name;
        db::Value recibos;
        db::Value avisos;
        int recibo; // the entry preselected for a receipt
        int aviso;  // and for a debit note
    };
    // The preselected entry is the setting minus one, so 2 copies selects entry 1. A Null setting
    // selects entry 0, and 0 gives -1, meaning nothing is selected.
    const Case cases[] = {
        {"each its own setting", 2, 3, 1, 2},
        {"Null is the first entry", db::Value(), 4, 0, 3},
        {"0 chooses none", 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        // Each case writes both settings, so no value carries over from the case before.
        SetupRow::write(db(), {{QStringLiteral("NViasRecibos"), c.recibos}, {QStringLiteral("NViasAvisos"), c.avisos}});
        EXPECT_EQ(viasDocumentoReceita(db(), true), c.recibo) << c.name;
        EXPECT_EQ(viasDocumentoReceita(db(), false), c.aviso) << c.name;
    }
}

// The TEST_P cases above run only through this instantiation.
LUMIRO_BOTH_ENGINES(RevenueDocumentTest);

} // namespace
