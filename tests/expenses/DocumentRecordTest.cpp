// The expense record's logic as the record frame drives it: the payment a
// letter or a cheque needs, and a stored document read with the value and
// payment date the save compares against.
#include "expenses/DocumentRecord.h"

#include "ExpenseFixtures.h"

#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {

class DocumentRecordTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Limpezas Sol"));
        rubrica_ = test::addHeading(db(), QStringLiteral("Limpeza"));
    }
    // Every question the record asks gets a default Resposta, so no case here depends on a user's
    // answer.
    DocumentRecord record(bool receita, std::int64_t codDespesa = 0)
    {
        return DocumentRecord(session(), receita, codDespesa, [](const Questao&) { return Resposta{}; });
    }

    std::int64_t fornecedor_ = 0, rubrica_ = 0;
};
LUMIRO_BOTH_ENGINES(DocumentRecordTest);

} // namespace

TEST_P(DocumentRecordTest, ALetterOrAChequeOfAnExpenseNeedsItsPaymentDate)
{
    struct Case {
        const char* name;
        bool receita, carta, cheque, paga;
        int refusal;
    };
    // A refusal of 0 means validate must accept; the case with letter and cheque passes once a
    // payment date is set, and a revenue is accepted unpaid even with both ticked.
    const Case cases[] = {
        {"letter, not paid", false, true, false, false, txt::DevePreencherOsDadosDePagamento},
        {"cheque, not paid", false, false, true, false, txt::DevePreencherOsDadosDePagamento},
        {"letter, paid", false, true, true, true, 0},
        {"neither, not paid", false, false, false, false, 0},
        {"a revenue prints neither", true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        FormularioDespesa form;
        form.carta = c.carta;
        form.cheque = c.cheque;
        // Only this date marks the document paid; leaving it unset is what triggers the refusals.
        if (c.paga)
            form.pedido.dtPag = QDate(2024, 3, 5);
        EXPECT_EQ(record(c.receita).validate(records::Mode::Insert, form), records::Refusal(c.refusal)) << c.name;
    }
}

TEST_P(DocumentRecordTest, AStoredDocumentIsReadWithTheValueAndPaymentItWasShownWith)
{
    const test::ExpenseRow row{QStringLiteral("A1"), false, 4, fornecedor_, rubrica_, QDate(2024, 3, 1),
                               Money::fromCents(4550), QDate(2024, 3, 9)};
    const std::int64_t cod = row.insert(db());
    // read takes the document code as text; the form keeps the stored value and payment date as
    // the initial ones the save compares against.
    const std::optional<FormularioDespesa> form = record(false, cod).read(QString::number(cod));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->pedido.valorInicial, Money::fromCents(4550));
    EXPECT_EQ(form->pedido.dataPagamentoInicial, QDate(2024, 3, 9));
    ASSERT_TRUE(form->mostrado);
    EXPECT_EQ(form->mostrado->documento.numero, 4);

    // A code that no inserted row holds reads as no form at all.
    EXPECT_FALSE(record(false, cod + 1).read(QString::number(cod + 1)));
    // Nothing shown after a clearing: a new document compares against nothing.
    const FormularioDespesa cleared = record(false, cod).cleared(records::Mode::Alter, *form);
    EXPECT_FALSE(cleared.mostrado);
    EXPECT_EQ(cleared.pedido.valorInicial, Money());
}
