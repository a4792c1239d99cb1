/*
 * Reads and checks what the receiving window's marks hold. That covers the amount to settle on
 * each notice, the amount of each credit to use, the amount paid and a credit note's value. Each
 * is read through validators::readAmount with a box built by markBox, and each read returns a
 * Reading that carries either the value or a refusal text. Marks come back as optional Money, so a
 * blank cell is no mark, and somaTotais adds only the present ones. The last group compares marked
 * notices by case-folded condominium and fraction codes, and checks them against the condominiums
 * an account is linked to in TContaCondom.
 */
#include "Allocation.h"

#include "core/Formats.h"
#include "core/TextIds.h"

namespace lumiro::receivables {

namespace {

// Every box here starts from this shape: a decimal comma with "." read as one, a minus accepted
// and ValorInvalido as the refusal text. Only the length differs from caller to caller, and some
// callers then change the sign or decimals.
validators::AmountBox markBox(int maxLength)
{
    validators::AmountBox box;
    box.maxLength = maxLength;
    box.pointIsComma = true;
    // Keys never type a minus; a double click copies a negative debit whole.
    box.minusAllowed = true;
    box.refusal = txt::ValorInvalido;
    return box;
}

// Absolute value, used to compare amounts by size whatever their signs.
Money magnitude(Money m)
{
    return m.isNegative() ? -m : m;
}

} // namespace

validators::AmountBox caixaLiquidar()
{
    return markBox(10);
}

// Its length is the notice box's whole digits plus its decimals plus one place for the separator.
validators::AmountBox caixaCreditar()
{
    // No length of its own: as many digits as an amount holds.
    validators::AmountBox box = markBox(caixaLiquidar().wholeDigits + 1 + caixaLiquidar().decimals);
    return box;
}

// The notice cell is capped at the notice box's length, while the credit cell keeps a default
// column.
AmountColumn celulaLiquidar()
{
    return {.maxLength = caixaLiquidar().maxLength};
}

AmountColumn celulaCreditar()
{
    return {};
}

Reading<std::optional<Money>> leLiquidar(const QString& texto, Money debito, bool permiteRecibosNegativos)
{
    if (texto.trimmed().isEmpty())
        return std::optional<Money>();
    const Reading<Money> read = validators::readAmount(texto, caixaLiquidar());
    if (!read)
        return Reading<std::optional<Money>>::refused(read.refusal());
    // The amount takes the debit's sign: a line never moves a debit away
    // from 0.
    if (read.value().isNegative() && !debito.isNegative())
        return Reading<std::optional<Money>>::refused(txt::ValorInvalido);
    // With a debit of -50,00, both "20" and "-20" give -20,00, because the size is taken and then
    // negated. With a debit of 50,00, "-20" has already been refused above.
    const Money valor = debito.isNegative() ? -magnitude(read.value()) : read.value();
    // Sizes are compared, so a debit of -50,00 with -60,00 marked gives 60 > 50 and is refused,
    // unless negative receipts are allowed.
    if (!permiteRecibosNegativos && magnitude(valor) > magnitude(debito))
        return Reading<std::optional<Money>>::refused(txt::ValorInvalidoExcedeOValorDo);
    return std::optional<Money>(valor);
}

Reading<std::optional<Money>> leCreditar(const QString& texto, Money credito)
{
    if (texto.trimmed().isEmpty())
        return std::optional<Money>();
    const Reading<Money> read = validators::readAmount(texto, caixaCreditar());
    if (!read || read.value().isNegative())
        return Reading<std::optional<Money>>::refused(txt::ValorInvalido);
    // The credit is compared as it stands: with a credit of 30,00, "30,01" is refused and "30" is
    // accepted.
    if (read.value() > credito)
        return Reading<std::optional<Money>>::refused(txt::ValorErradoValorACreditarSuperior);
    return std::optional<Money>(read.value());
}

// Empty marks are skipped. Totais::total() is aLiquidar minus aCreditar, so 100,00 to settle with
// 30,00 of credits leaves 70,00.
Totais somaTotais(const std::vector<std::optional<Money>>& liquidar, const std::vector<std::optional<Money>>& creditar,
                  Money creditosListados)
{
    Totais t;
    for (const auto& m : liquidar)
        if (m)
            t.aLiquidar += *m;
    for (const auto& m : creditar)
        if (m)
            t.aCreditar += *m;
    t.creditos = creditosListados;
    return t;
}

QString textoTotal(Money valor)
{
    return formats::duasDecimais(valor, true);
}

Reading<Money> leValorPago(const QString& texto, Money total, bool porPagadorSemCondominio,
                           bool permiteRecibosNegativos)
{
    // One character longer than the credit box; the minus comes back only when negative receipts
    // are allowed.
    validators::AmountBox box = markBox(caixaCreditar().maxLength + 1);
    box.minusAllowed = permiteRecibosNegativos;
    // A blank box reads as "0", so it is never refused for being empty; 0 only fails the total
    // check if the total is below 0.
    const QString t = texto.trimmed().isEmpty() ? QStringLiteral("0") : texto;
    const Reading<Money> read = validators::readAmount(t, box);
    if (!read)
        return read;
    if (porPagadorSemCondominio && read.value() > total)
        return Reading<Money>::refused(txt::NaoPodeCriarCreditosSemSeleccionar);
    return read;
}

Reading<Money> leValorNota(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return Reading<Money>::refused(txt::ValorInvalido);
    validators::AmountBox box = caixaCreditar();
    box.minusAllowed = false;
    // Up to four decimals are read and then rounded half to even: "10,125" gives 10,12 and
    // "10,135" gives 10,14.
    box.decimals = 4;
    const Reading<Money> read = validators::readAmount(texto, box);
    if (!read)
        return read;
    return read.value().roundHalfEven(2);
}

std::vector<std::pair<QString, QString>> fraccoesALiquidar(const std::vector<AvisoMarcado>& marcados)
{
    std::vector<std::pair<QString, QString>> out;
    QStringList seen;
    for (const AvisoMarcado& m : marcados) {
        // The key joins the folded codes with a newline, so "A"/"1" and "a "/"1" count as one
        // fraction. The first mark wins; its condominium is returned trimmed and its fraction as
        // given.
        const QString key = m.condominio.trimmed().toCaseFolded() + QLatin1Char('\n') + m.fraccao.trimmed().toCaseFolded();
        if (seen.contains(key))
            continue;
        seen << key;
        out.emplace_back(m.condominio.trimmed(), m.fraccao);
    }
    return out;
}

QStringList condominiosDaConta(db::Database& db, std::int64_t codConta)
{
    QStringList out;
    // Account 0 means no account: nothing is queried and no condominium is returned.
    if (codConta == 0)
        return out;
    db.forEach(QStringLiteral("SELECT DISTINCT CodCondominio FROM TContaCondom WHERE CodConta = ? ORDER BY CodCondominio"),
               {codConta}, [&out](const db::Row& r) {
                   out << r.text(u"CodCondominio").trimmed().toCaseFolded();
                   return true;
               });
    return out;
}

std::vector<std::size_t> marcasDeOutrosCondominios(db::Database& db, std::int64_t codConta,
                                                   const std::vector<AvisoMarcado>& marcados)
{
    std::vector<std::size_t> out;
    const QStringList linked = condominiosDaConta(db, codConta);
    // No linked condominium, or no account, clears no mark.
    if (linked.isEmpty())
        return out;
    for (std::size_t i = 0; i < marcados.size(); ++i)
        if (!linked.contains(marcados[i].condominio.trimmed().toCaseFolded()))
            out.push_back(i);
    return out;
}

bool contaServeMarcados(db::Database& db, std::int64_t codConta, const std::vector<AvisoMarcado>& marcados)
{
    // True exactly when no mark falls outside the account's condominiums.
    return marcasDeOutrosCondominios(db, codConta, marcados).empty();
}

} // namespace lumiro::receivables
