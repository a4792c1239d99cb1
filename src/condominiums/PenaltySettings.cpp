/*
 * Converts a condominium's late-payment columns to the texts of the penalty tab and back. fromRow
 * and defaults fill a PenaltyForm from a row, and cleared empties its boxes. check finds the first
 * box the save could not read, and columns turns the form into column/value pairs. Because columns
 * reads every box it writes with value(), check has to pass before columns is called. Rate boxes
 * go through the "##,##" mask, and kindOf and columns translate the penalty kind to and from a
 * one-letter code in TipoPenaliz.
 */
#include "PenaltySettings.h"

#include "core/MaskedText.h"
#include "core/TextIds.h"

namespace lumiro::condominiums {

namespace {

// The rate mask as a QString, shared by every rate box that is shown or read here.
const QString kRate = QString::fromLatin1(PenaltySettings::kRateMask);

// A Null column shows the mask's empty text, and with zeroIsEmpty a stored zero does too. In
// fromRow this makes a zero interest or annual rate show as an empty box, while a month stored as
// zero still shows its number.
QString rateOrEmpty(const db::Row& row, const QString& column, bool zeroIsEmpty)
{
    const db::Value& v = row[column];
    if (v.isNull() || (zeroIsEmpty && v.toMoney().isZero()))
        return masked::emptyText(kRate);
    return masked::numberShown(v.toMoney(), kRate);
}

// The fixed value as it was typed: to two decimals, without trailing zeros
// ("12,5").
QString fixedValueText(const db::Value& v)
{
    if (v.isNull())
        return {};
    // Rounded half to even before it is shown: a stored 12.505 becomes 12.50 and is shown as
    // "12,5".
    return v.toMoney().roundHalfEven(2).asTyped();
}

QString daysText(const db::Value& v)
{
    // A Null day count shows "__0", not the fully empty "___" that cleared puts in the box.
    if (v.isNull())
        return QStringLiteral("__0");
    return masked::number(v.toInt(), 3);
}

// Any code other than "F", "A" or "M", including an empty one, maps to None.
PenaltyKind kindOf(const QString& code)
{
    if (code == u"F")
        return PenaltyKind::FixedValue;
    if (code == u"A")
        return PenaltyKind::AnnualRate;
    if (code == u"M")
        return PenaltyKind::MonthlyRates;
    return PenaltyKind::None;
}

// Takes a month from 1 to 12, while txMes is indexed from 0; month 3 gives "PenasPecMes3".
QString monthColumn(int month)
{
    return QStringLiteral("PenasPecMes%1").arg(month);
}

// The Reading tests false when the text cannot be read; check turns that into a refusal.
Reading<Money> rateOf(const QString& boxText)
{
    return masked::readNumber(boxText, kRate);
}

} // namespace

PenaltyForm PenaltySettings::fromRow(const db::Row& row, PenaltyForm previous)
{
    // previous is moved in so that whatever the row does not decide keeps its current state.
    PenaltyForm f = std::move(previous);
    const PenaltyKind kind = kindOf(row.text(u"TipoPenaliz").trimmed());
    // penasPec follows the row exactly, but kind changes only when the row names one. An empty
    // code therefore unticks the box and keeps the option that was chosen before.
    f.penasPec = kind != PenaltyKind::None;
    if (kind != PenaltyKind::None)
        f.kind = kind;

    // An interest box is ticked only for a stored, non-zero rate: a stored txJuroMora of 0 leaves
    // it unticked, with an empty rate box.
    f.jurosMora = !row.isNull(u"txJuroMora") && !row.money(u"txJuroMora").isZero();
    f.txJurosMora = rateOrEmpty(row, QStringLiteral("txJuroMora"), true);
    f.jurosComp = !row.isNull(u"txJuroComp") && !row.money(u"txJuroComp").isZero();
    f.txJurosComp = rateOrEmpty(row, QStringLiteral("txJuroComp"), true);

    // Every kind's boxes are emptied first, so only the stored kind's box shows a value. Monthly
    // rates left in previous vanish when the row holds kind "A".
    f.valorFixo.clear();
    f.txAnual = masked::emptyText(kRate);
    f.txMes.fill(masked::emptyText(kRate));
    switch (kind) {
    case PenaltyKind::FixedValue:
        f.valorFixo = fixedValueText(row[u"PenasPecVFixo"]);
        break;
    case PenaltyKind::AnnualRate:
        f.txAnual = rateOrEmpty(row, QStringLiteral("PenasPecAnual"), true);
        break;
    case PenaltyKind::MonthlyRates:
        for (int m = 1; m <= 12; ++m)
            f.txMes[std::size_t(m - 1)] = rateOrEmpty(row, monthColumn(m), false);
        break;
    case PenaltyKind::None:
        break;
    }
    f.nDiasAtraso = daysText(row[u"NDiasAtraso"]);
    // Only "V" selects option 1; any other code, empty ones included, selects 0.
    f.diaPenalizacao = row.text(u"DtPenasEmisVenc").trimmed() == u"V" ? 1 : 0;
    return f;
}

PenaltyForm PenaltySettings::defaults(const SetupRow& setup, PenaltyForm previous)
{
    const db::Row& row = setup.row();
    PenaltyForm f = std::move(previous);
    // Unlike fromRow, a settings row with no kind leaves penasPec and kind exactly as in previous.
    const PenaltyKind kind = kindOf(row.text(u"TipoPenaliz").trimmed());
    if (kind != PenaltyKind::None) {
        f.penasPec = true;
        f.kind = kind;
    }
    // Ticked when a rate is present at all. Since zeroIsEmpty is false here, a stored 0 ticks the
    // box and shows the zero.
    f.jurosMora = !row.isNull(u"txJuroMora");
    f.txJurosMora = rateOrEmpty(row, QStringLiteral("txJuroMora"), false);
    f.jurosComp = !row.isNull(u"txJuroComp");
    f.txJurosComp = rateOrEmpty(row, QStringLiteral("txJuroComp"), false);
    // The values of every kind are loaded, not only the chosen kind's, so switching the option on
    // the tab finds the settings' values already there.
    f.txAnual = rateOrEmpty(row, QStringLiteral("PenasPecAnual"), false);
    for (int m = 1; m <= 12; ++m)
        f.txMes[std::size_t(m - 1)] = rateOrEmpty(row, monthColumn(m), false);
    f.valorFixo = fixedValueText(row[u"PenasPecVFixo"]);
    f.nDiasAtraso = daysText(row[u"NDiasAtraso"]);
    f.diaPenalizacao = row.text(u"DtPenasEmisVenc").trimmed() == u"V" ? 1 : 0;
    return f;
}

PenaltyForm PenaltySettings::cleared(PenaltyForm previous)
{
    PenaltyForm f = std::move(previous);
    // All rate boxes get the same empty mask text; nDiasAtraso becomes "___", unlike the "__0"
    // that daysText gives a Null column.
    const QString empty = masked::emptyText(kRate);
    f.txJurosMora = empty;
    f.txJurosComp = empty;
    f.txAnual = empty;
    f.txMes.fill(empty);
    f.valorFixo.clear();
    f.nDiasAtraso = QStringLiteral("___");
    f.diaPenalizacao = 0;
    return f;
}

void PenaltySettings::tickPenasPec(PenaltyForm& form, bool ticked)
{
    // Unticking keeps kind, so ticking again brings back the option chosen before.
    form.penasPec = ticked;
    if (ticked && form.kind == PenaltyKind::None)
        form.kind = PenaltyKind::FixedValue;
}

bool PenaltySettings::checkFixedValue(QString& text)
{
    // leaveAmount returns 0 when it accepts the text, otherwise a refusal number; it may rewrite
    // text in place.
    return validators::leaveAmount(text, kFixedValue) == 0;
}

PenaltyRefusal PenaltySettings::check(const PenaltyForm& form)
{
    // Gives an empty refusal when the reading succeeded. Otherwise the refusal carries the
    // reading's number and the box's field number, which adds the month only for TaxaMes: month 3
    // gives TaxaMes + 3.
    const auto refused = [](const Reading<Money>& r, PenaltyBox::Kind kind, int month = 0) {
        return r ? PenaltyRefusal{} : PenaltyRefusal{r.refusal(), PenaltyBox{kind, month}.field()};
    };
    // The order of the checks decides which box gets the focus: late interest, then compensatory
    // interest, then the chosen kind's boxes.
    if (form.jurosMora)
        if (const PenaltyRefusal r = refused(rateOf(form.txJurosMora), PenaltyBox::JurosMora))
            return r;
    if (form.jurosComp)
        if (const PenaltyRefusal r = refused(rateOf(form.txJurosComp), PenaltyBox::JurosComp))
            return r;
    // With penasPec unticked the kind's boxes are not checked at all, matching columns, which then
    // writes zeros for them.
    switch (form.penasPec ? form.kind : PenaltyKind::None) {
    case PenaltyKind::FixedValue:
        return refused(validators::readAmount(form.valorFixo, kFixedValue), PenaltyBox::ValorFixo);
    case PenaltyKind::AnnualRate:
        return refused(rateOf(form.txAnual), PenaltyBox::TaxaAnual);
    case PenaltyKind::MonthlyRates:
        // Counts from 0 here because PenaltyBox expects a month from 0 to 11.
        for (int m = 0; m < 12; ++m)
            if (const PenaltyRefusal r = refused(rateOf(form.txMes[std::size_t(m)]), PenaltyBox::TaxaMes, m))
                return r;
        break;
    case PenaltyKind::None:
        break;
    }
    return {};
}

std::vector<std::pair<QString, db::Value>> PenaltySettings::columns(const PenaltyForm& form)
{
    std::vector<std::pair<QString, db::Value>> out;
    // An unticked interest box writes a default Money whatever its text holds.
    out.emplace_back(QStringLiteral("txJuroMora"), form.jurosMora ? rateOf(form.txJurosMora).value() : Money());
    out.emplace_back(QStringLiteral("txJuroComp"), form.jurosComp ? rateOf(form.txJurosComp).value() : Money());

    const PenaltyKind kind = form.penasPec ? form.kind : PenaltyKind::None;
    QString code;
    // Kinds not chosen keep these default values, so their columns are overwritten with zeros;
    // code stays empty for None.
    Money fixed, annual;
    std::array<Money, 12> months{};
    switch (kind) {
    case PenaltyKind::FixedValue:
        code = QStringLiteral("F");
        fixed = validators::readAmount(form.valorFixo, kFixedValue).value();
        break;
    case PenaltyKind::AnnualRate:
        code = QStringLiteral("A");
        annual = rateOf(form.txAnual).value();
        break;
    case PenaltyKind::MonthlyRates:
        code = QStringLiteral("M");
        for (std::size_t m = 0; m < 12; ++m)
            months[m] = rateOf(form.txMes[m]).value();
        break;
    case PenaltyKind::None:
        break;
    }
    out.emplace_back(QStringLiteral("TipoPenaliz"), code);
    out.emplace_back(QStringLiteral("PenasPecVFixo"), fixed);
    out.emplace_back(QStringLiteral("PenasPecAnual"), annual);
    for (int m = 1; m <= 12; ++m)
        out.emplace_back(monthColumn(m), months[std::size_t(m - 1)]);
    // Written whether or not penasPec is ticked.
    out.emplace_back(QStringLiteral("NDiasAtraso"), masked::number(form.nDiasAtraso));
    // Writes "V" for option 1 and "E" otherwise. On reading, any code but "V" counts as option 0.
    out.emplace_back(QStringLiteral("DtPenasEmisVenc"), form.diaPenalizacao != 0 ? QStringLiteral("V") : QStringLiteral("E"));
    return out;
}

} // namespace lumiro::condominiums
