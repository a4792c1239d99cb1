/*
 * Maps stored receipt-line letters to line types and holds the arithmetic rules for a notice's
 * debit and a credit's balance. The same debit rules are also applied inside UPDATE statements, so
 * the stored row is tested at the moment of writing.
 */
#include "ReceiptRecords.h"

namespace lumiro::receivables {

QString codigo(TipoLinhaRecibo tipo)
{
    // Any type other than Aviso yields "C".
    return tipo == TipoLinhaRecibo::Aviso ? QStringLiteral("A") : QStringLiteral("C");
}

std::optional<TipoLinhaRecibo> tipoLinhaRecibo(const QString& stored)
{
    // " c " reads as Credito. Any other letter gives nothing.
    const QString c = stored.trimmed().toUpper();
    for (TipoLinhaRecibo t : {TipoLinhaRecibo::Aviso, TipoLinhaRecibo::Credito})
        if (codigo(t) == c)
            return t;
    return std::nullopt;
}

bool creditoUsado(Money valor, Money credito)
{
    // A credit counts as used whenever its balance differs from its value.
    return credito != valor;
}

bool debitoValido(Money valor, Money debito)
{
    const Money zero;
    // The debit must lie between zero and the value on the value's side. With value 100, a debit
    // of 30 is valid; with value -50, a debit of -60 is not.
    if (valor >= zero)
        return debito >= zero && debito <= valor;
    return debito <= zero && debito >= valor;
}

std::optional<Money> debitoAposLinha(Money valor, Money debito, Money montante)
{
    const Money zero;
    if (!debitoValido(valor, debito))
        return std::nullopt;
    // The amount must move the debit toward zero without passing it. With a debit of 30, an amount
    // of 10 gives 20, and an amount of 40 gives nothing.
    const bool towardsZero = debito >= zero ? montante >= zero && montante <= debito
                                            : montante <= zero && montante >= debito;
    if (!towardsZero)
        return std::nullopt;
    return debito - montante;
}

bool baixaDebito(db::Database& db, std::int64_t codAviso, Money montante)
{
    // The same rule as debitoAposLinha, tested on the row under the write.
    return db.exec(QStringLiteral("UPDATE TAviso SET Debito = Debito - ? WHERE CodAviso = ? AND ("
                                  "(? >= 0 AND Debito >= ? AND Valor >= Debito) OR "
                                  "(? <= 0 AND Debito <= ? AND Valor <= Debito))"),
                   {montante, codAviso, montante, montante, montante, montante}) == 1;
}

bool repoeDebito(db::Database& db, std::int64_t codAviso, Money montante)
{
    // The amount is added back only within the value's sign and limit. With value 100 and debit
    // 20, adding 30 gives 50, while adding 90 changes no row and returns false.
    return db.exec(QStringLiteral("UPDATE TAviso SET Debito = Debito + ? WHERE CodAviso = ? AND ("
                                  "(Valor >= 0 AND ? >= 0 AND Debito >= 0 AND Debito + ? <= Valor) OR "
                                  "(Valor <= 0 AND ? <= 0 AND Debito <= 0 AND Debito + ? >= Valor))"),
                   {montante, codAviso, montante, montante, montante, montante}) == 1;
}

} // namespace lumiro::receivables
