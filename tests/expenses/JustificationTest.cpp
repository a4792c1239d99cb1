// The payment sentence of an expense's justification, one case per form.
#include "expenses/Justification.h"

#include "banking/FormaPagamento.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {

// Each row pairs a payment with the sentence fraseJustificativo must give for it. The rows with an
// empty sentence show that Outra, a null payment date and an absent form give no sentence at all.
TEST(Justification, TheSentenceOfEachForm)
{
    // One payment date and one amount are shared by the paid rows, and only the "not paid" row
    // swaps the date for a null QDate.
    const QDate pago(2024, 3, 9);
    const Money oitenta = Money::fromUnits(80);
    struct Case {
        const char* name;
        PagamentoJustificado pagamento;
        const char* frase;
    };
    // As the rows expect, the bank is the account text before " - ", so "BEX - 0012345" gives BEX.
    // A null bank or a CTT payment leaves two spaces before "de", and the document number is
    // trimmed. Cash names no number, only the amount: -31,2 is written " - 31,20 €" with "Menos"
    // before its words, and 0,125 rounds half to even to 0,12.
    const Case cases[] = {
        {"cash, negative", {pago, banking::forma::Numerario, QString(), QString(), *Money::parse(QStringLiteral("-31,2"))},
         " a quantia de  - 31,20 € (Menos TRINTA E UM EUROS E VINTE CÊNTIMOS)"},
        {"cheque without a bank", {pago, banking::forma::Cheque, QStringLiteral(" 5521 "), QString(), oitenta},
         "Pagamento efectuado pelo cheque nº 5521,  de 80,00 € (OITENTA EUROS)"},
        {"cheque from a bank", {pago, banking::forma::Cheque, QStringLiteral("5521"), QStringLiteral("BEX - 0012345"), oitenta},
         "Pagamento efectuado pelo cheque nº 5521, do Banco BEX, de 80,00 € (OITENTA EUROS)"},
        {"transfer", {pago, banking::forma::Transferencia, QStringLiteral("TR-9"), QStringLiteral("BEX - 0012345"), oitenta},
         "Pagamento efectuado pelo comprovativo de transferência nº TR-9, do Banco BEX, de 80,00 € (OITENTA EUROS)"},
        {"Multibanco", {pago, banking::forma::Multibanco, QStringLiteral("77"), QString(), oitenta},
         "Pagamento efectuado pelo comprovativo de Pag. por MB nº 77,  de 80,00 € (OITENTA EUROS)"},
        {"direct debit", {pago, banking::forma::DebitoDirecto, QStringLiteral("8"), QStringLiteral("BEX - 1"), oitenta},
         "Pagamento efectuado pelo comprovativo de Pag. Déb. Directo nº 8, do Banco BEX, de 80,00 € (OITENTA EUROS)"},
        {"CTT names no bank", {pago, banking::forma::CTT, QStringLiteral("C1"), QStringLiteral("BEX - 1"), oitenta},
         "Pagamento efectuado pelo comprovativo de Pag. nos CTT nº C1,  de 80,00 € (OITENTA EUROS)"},
        {"the cent rounded half to even", {pago, banking::forma::Numerario, QString(), QString(), *Money::parse(QStringLiteral("0,125"))},
         " a quantia de 0,12 € (DOZE CÊNTIMOS)"},
        {"another form", {pago, banking::forma::Outra, QStringLiteral("1"), QString(), oitenta}, ""},
        {"not paid", {QDate(), banking::forma::Cheque, QStringLiteral("1"), QString(), oitenta}, ""},
        {"no form", {pago, std::nullopt, QString(), QString(), oitenta}, ""},
    };
    // The case name is streamed into the failure so a mismatch says which form broke.
    for (const Case& c : cases)
        EXPECT_EQ(fraseJustificativo(c.pagamento, 0), QString::fromUtf8(c.frase)) << c.name;
}

} // namespace
