/*
 * Implements the payer register (TPagador). A column table maps each stored column to a PayerForm
 * member and back, and a RecordWriter saves and deletes with it. Free functions convert payment,
 * marital-state and identity-document positions to captions, stored codes and masks. PayerRecord
 * reads a row, shows it as a form and validates it. Its save runs validate and checkDocument as
 * the writer's check and adds the proxy, type and document columns itself. The instance methods
 * forward to the static ones with the session's database and language. The file also builds the
 * payer sheet report, the payer's fractions and the payer list with its filter fields.
 */
#include "Payers.h"

#include "core/Dates.h"
#include "core/Formats.h"
#include "core/MaskedText.h"
#include "core/RecordColumns.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/Texts.h"
#include "core/Validators.h"
#include "core/db/RowWrite.h"
#include "core/report/StandardValues.h"
#include "entities/EntityPrinting.h"
#include "entities/ChosenKey.h"

namespace lumiro::entities {

namespace {

using PayerColumns = records::ColumnTable<PayerForm>;

// A masked box's text without its placeholders.
QString withoutPrompts(QString text)
{
    // Removes every placeholder character wherever it stands, then trims the ends.
    text.remove(masked::kPrompt);
    return text.trimmed();
}

// A masked box of `mask` that shows a stored text (Null: the empty mask).
records::Column<PayerForm> maskedColumn(const char* name, QString PayerForm::* m, const QString& mask)
{
    // Reading shows a Null as the mask's empty text and anything else through the mask. Writing
    // strips the placeholders and trims, so an empty box stores an empty text.
    return PayerColumns::custom(
        name,
        [m, mask](PayerForm& f, const db::Row& r, const QString& c) {
            f.*m = r.isNull(c) ? masked::emptyText(mask) : masked::display(r.text(c), mask);
        },
        [m](const PayerForm& f) { return db::Value(withoutPrompts(f.*m)); });
}

// The columns of TPagador the record shows and writes; the type, the proxy
// and the document are written by the save, which resolves and checks them.
const PayerColumns& payerColumns()
{
    // Built once. The key column has an empty writer, so it is shown but not written through this
    // table; the writer names it as its key column.
    static const PayerColumns table{
        PayerColumns::custom(
            "CodPagador", [](PayerForm& f, const db::Row& r, const QString& c) { f.codPagador = r.integer(c); }, {}),
        PayerColumns::custom(
            "Nome",
            [](PayerForm& f, const db::Row& r, const QString& c) {
                f.nome = r.text(c);
                // The loaded name is kept apart so that renames() can compare the edited name with
                // it.
                f.nomeCarregado = f.nome;
            },
            [](const PayerForm& f) { return db::Value(f.nome.trimmed()); }),
        PayerColumns::typed("FormaTratamento", &PayerForm::formaTratamento),
        PayerColumns::custom(
            "NContribuinte",
            [](PayerForm& f, const db::Row& r, const QString& c) { f.nContribuinte = r.text(c).trimmed(); },
            [](const PayerForm& f) { return db::Value(f.nContribuinte.trimmed()); }),
        PayerColumns::text("Morada", &PayerForm::morada),
        PayerColumns::text("MoradaFact", &PayerForm::moradaFact),
        PayerColumns::text("Telefones", &PayerForm::telefones),
        PayerColumns::text("Email", &PayerForm::email),
        PayerColumns::text("Email1", &PayerForm::email1),
        PayerColumns::text("Email2", &PayerForm::email2),
        PayerColumns::date("DtNascimento", &PayerForm::dtNascimento),
        PayerColumns::text("Profissao", &PayerForm::profissao),
        PayerColumns::custom(
            "EstadoCivil",
            [](PayerForm& f, const db::Row& r, const QString& c) {
                const std::int64_t v = r.integer(c);
                // A stored state outside 0 to 5 shows as 0, the blank entry of maritalCaptions.
                f.estadoCivil = v >= 0 && v <= 5 ? int(v) : 0;
            },
            [](const PayerForm& f) { return db::Value(std::int64_t(f.estadoCivil)); }),
        PayerColumns::typed("Conjuge", &PayerForm::conjuge),
        maskedColumn("BIConjuge", &PayerForm::biConjuge, kMaskBIConjuge),
        PayerColumns::date("DtNascimentoConjuge", &PayerForm::dtNascimentoConjuge),
        // Stored followed by a blank, so that it is never an empty text.
        PayerColumns::custom(
            "NContribuinteConjuge",
            [](PayerForm& f, const db::Row& r, const QString& c) { f.nContribuinteConjuge = r.text(c).trimmed(); },
            [](const PayerForm& f) { return db::Value(f.nContribuinteConjuge.trimmed() + QLatin1Char(' ')); }),
        PayerColumns::text("Matriculas", &PayerForm::matriculas),
        PayerColumns::text("Obs", &PayerForm::obs),
        PayerColumns::custom(
            "Referencia",
            [](PayerForm& f, const db::Row& r, const QString& c) { f.pagamento = paymentPosition(r.text(c)); },
            [](const PayerForm& f) { return db::Value(paymentCode(f.pagamento)); }),
        PayerColumns::text("Banco", &PayerForm::banco),
        maskedColumn("NConta", &PayerForm::nConta, kMaskNConta),
        PayerColumns::typed("NIB", &PayerForm::nib),
        PayerColumns::flag("LMMaisEmail", &PayerForm::lmMaisEmail),
        PayerColumns::flag("LMMaisCarta", &PayerForm::lmMaisCarta),
    };
    return table;
}

const records::RecordWriter<PayerForm>& payerWriter()
{
    static const records::RecordWriter<PayerForm> writer(
        {.rightsKey = PayerRecord::rightsKey(),
         .table = QStringLiteral("TPagador"),
         .keyColumn = QStringLiteral("CodPagador"),
         .missingText = txt::PagadorInexistente,
         .writersTakeTurns = true}, // a name and a tax number unique among payers
        payerColumns());
    return writer;
}

// Key 0 gives an empty name without a query, and so does a key whose row is gone; show() then
// resets such a key to 0.
QString nameOf(db::Database& db, const QString& table, const QString& keyColumn, const QString& nameColumn,
               std::int64_t key)
{
    if (key == 0)
        return {};
    const auto row = db.queryOne(QStringLiteral("SELECT %3 FROM %1 WHERE %2 = ?").arg(table, keyColumn, nameColumn), {key});
    return row ? row->text(nameColumn) : QString();
}

// A tax number as the legacy checks read it: its leading whole number, 0
// when it starts with none ("PT123" reads 0, "123A" reads 123).
bool positiveNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    const bool negative = i > 0 && t.at(0) == QLatin1Char('-');
    bool nonZero = false;
    qsizetype digits = 0;
    for (; i < t.size() && validators::isAsciiDigit(t.at(i)); ++i, ++digits)
        nonZero = nonZero || t.at(i) != QLatin1Char('0');
    return digits > 0 && nonZero && !negative;
}

bool anyRow(db::Database& db, const QString& sql, const db::Params& params)
{
    // Only whether some row exists matters, so one row is enough.
    return db.queryOne(sql + db.dialect().limit(1), params).has_value();
}

} // namespace

QStringList paymentCaptions(int lang)
{
    // Seven captions at positions 0 to 6. paymentCode and paymentPosition map these positions to
    // stored codes.
    return {texto(txt::Numerario, lang),     texto(txt::Cheque, lang), texto(txt::Transferencia, lang),
            texto(txt::Multibanco, lang),    texto(txt::DebitoDirecto, lang), texto(txt::Outra, lang),
            texto(txt::CTT, lang)};
}

// Positions 3 (Multibanco) and 4 (direct debit) are stored swapped as "4" and "3"; the others are
// stored as their own number, and any position outside 0 to 6 becomes "-1".
QString paymentCode(int position)
{
    if (position < 0 || position > 6)
        return QStringLiteral("-1");
    if (position == 3)
        return QStringLiteral("4");
    if (position == 4)
        return QStringLiteral("3");
    return QString::number(position);
}

// The inverse of paymentCode. An empty code reads as position 0, a code that is not a number or
// lies outside 0 to 6 reads as -1, and "3" and "4" swap back, so "4" gives position 3.
int paymentPosition(const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return 0;
    bool ok = false;
    const int n = c.toInt(&ok);
    if (!ok || n < 0 || n > 6)
        return -1;
    return n == 3 ? 4 : n == 4 ? 3 : n;
}

QStringList maritalCaptions(int lang)
{
    // Position 0 is the blank caption for no state, matching the 0 that the column table uses for
    // stored values out of range.
    return {QString(),
            texto(txt::Solteiro, lang),
            texto(txt::Casado, lang),
            texto(txt::UniaoDeFacto, lang),
            texto(txt::Divorciado, lang),
            texto(txt::Viuvo, lang)};
}

QStringList documentCaptions(int lang)
{
    // Indexed by tipoDoc; 0 is the blank for no document.
    return {QString(), texto(txt::BI_12338, lang), texto(txt::CCidadao, lang), texto(txt::Passaporte, lang)};
}

QString documentMask(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::BI: return QStringLiteral("##########");
    case DocumentKind::CartaoCidadao: return QStringLiteral("##########-#-aaa");
    case DocumentKind::Passaporte: return QStringLiteral("a#####");
    case DocumentKind::None: break;
    }
    // No document, and any value outside the enum, gets the one-digit mask "#".
    return QStringLiteral("#");
}

QString documentShown(DocumentKind kind, const QString& stored)
{
    const QString text = stored.trimmed();
    if (kind == DocumentKind::CartaoCidadao) {
        const qsizetype dash = text.indexOf(QLatin1Char('-'));
        // A citizen's card is stored without padding, so the digits before the dash are padded
        // with placeholders to ten places before the mask is applied. For example, "12345-6-ZZ9"
        // has its dash at 5 and becomes "12345", five placeholders and then "-6-ZZ9". With no
        // dash, or a dash at 10 or later, the text goes to the mask as stored.
        if (dash >= 0 && dash < 10)
            return masked::display(text.left(dash) + QString(10 - dash, masked::kPrompt) + text.mid(dash, 6),
                                   documentMask(kind));
    }
    return masked::display(text, documentMask(kind));
}

std::optional<db::Row> PayerRecord::read(db::Database& db, std::int64_t codPagador)
{
    // Reads every column; nullopt when no payer has the key.
    return db.queryOne(QStringLiteral("SELECT * FROM TPagador WHERE CodPagador = ?"), {codPagador});
}

PayerForm PayerRecord::show(db::Database& db, const db::Row& row)
{
    // The columns overwrite blank()'s values; the document box keeps blank()'s BI mask until the
    // branch below sets it.
    PayerForm f = blank();
    payerColumns().show(row, f);
    f.codTipo = row.integer(u"CodTipo");
    f.tipo = nameOf(db, QStringLiteral("TTipo"), QStringLiteral("CodTipo"), QStringLiteral("Descricao"), f.codTipo);
    // A type or proxy key whose row no longer exists shows as none (key 0, empty name).
    if (f.tipo.isEmpty())
        f.codTipo = 0;
    f.codProcurador = row.integer(u"CodProcurador");
    f.procurador = nameOf(db, QStringLiteral("TProcurador"), QStringLiteral("CodProcurador"), QStringLiteral("Nome"),
                          f.codProcurador);
    if (f.procurador.isEmpty())
        f.codProcurador = 0;
    // A Null document number means no document, whatever TipoDoc holds. A TipoDoc outside 0 to 3
    // reads as 0.
    if (row.isNull(u"BIPagador")) {
        f.tipoDoc = 0;
        f.biPagador = masked::emptyText(documentMask(DocumentKind::BI));
    } else {
        const std::int64_t kind = row.integer(u"TipoDoc");
        f.tipoDoc = kind >= 0 && kind <= 3 ? int(kind) : 0;
        f.biPagador = documentShown(DocumentKind(f.tipoDoc), row.text(u"BIPagador"));
    }
    return f;
}

// Every masked box starts as its mask's empty text and the payment position as 0; the other
// members keep PayerForm's defaults.
PayerForm PayerRecord::blank()
{
    PayerForm f;
    f.biPagador = masked::emptyText(documentMask(DocumentKind::BI));
    f.dtNascimento = masked::emptyText(formats::kDateMask);
    f.dtNascimentoConjuge = masked::emptyText(formats::kDateMask);
    f.biConjuge = masked::emptyText(kMaskBIConjuge);
    f.nConta = masked::emptyText(kMaskNConta);
    f.pagamento = 0;
    return f;
}

QStringList PayerRecord::browseKeys(db::Database& db)
{
    QStringList keys;
    // Returning true keeps the scan going through every payer, in key order.
    db.forEach(QStringLiteral("SELECT CodPagador FROM TPagador ORDER BY CodPagador"), {}, [&keys](const db::Row& r) {
        keys << QString::number(r.integer(u"CodPagador"));
        return true;
    });
    return keys;
}

std::vector<std::pair<std::int64_t, QString>> PayerRecord::proxies(db::Database& db)
{
    // Ordered by name, with the key breaking ties between equal names.
    return db.namedRows(QStringLiteral("SELECT CodProcurador, Nome FROM TProcurador ORDER BY Nome, CodProcurador"));
}

records::Refusal PayerRecord::checkName(db::Database& db, const QString& name, std::int64_t codPagador)
{
    return records::refuseNewlyHeld(db, QStringLiteral("TPagador"), QStringLiteral("CodPagador"), QStringLiteral("Nome"),
                                    name, codPagador, txt::NomeJaExistenteNaoEPermitido, PayerField::Nome);
}

records::Refusal PayerRecord::checkTaxNumber(db::Database& db, const QString& number, std::int64_t codPagador)
{
    return records::refuseHeld(db, QStringLiteral("TPagador"), QStringLiteral("CodPagador"),
                               QStringLiteral("NContribuinte"), number, codPagador, txt::NDeContribuinteJaExistenteNao,
                               PayerField::Contribuinte);
}

records::Refusal PayerRecord::checkNib(const QString& nib)
{
    // Every character of the trimmed NIB must be an ASCII digit, so an empty NIB passes and an
    // inner blank is refused.
    const QString t = nib.trimmed();
    for (const QChar c : t)
        if (!validators::isAsciiDigit(c))
            return {txt::OConteudoDoCampoDeveSer, PayerField::Nib};
    return {};
}

records::Refusal PayerRecord::checkDate(const QString& boxText, PayerField field)
{
    return dates::readBox(boxText) ? records::Refusal() : records::Refusal(txt::DataInvalida, field);
}

records::Refusal PayerRecord::checkProxy(db::Database& db, const QString& text)
{
    // A blank proxy box passes. Otherwise some proxy's name must equal the trimmed text exactly.
    if (text.trimmed().isEmpty())
        return {};
    const bool named = anyRow(db, QStringLiteral("SELECT CodProcurador FROM TProcurador WHERE Nome = ?"), {text.trimmed()});
    return named ? records::Refusal() : records::Refusal(txt::RegistoInexistente, PayerField::Procurador);
}

records::Refusal PayerRecord::checkDocument(int tipoDoc, const QString& boxText)
{
    switch (DocumentKind(tipoDoc)) {
    case DocumentKind::BI:
        return withoutPrompts(boxText).isEmpty() ? records::Refusal(txt::NaoPreencheuONumeroDoBI, PayerField::Documento)
                                                 : records::Refusal();
    case DocumentKind::CartaoCidadao: {
        // The citizen's card needs its six characters from the dash filled in. For example,
        // "-6-ZZ" plus a placeholder leaves five characters and is refused, and a box with no dash
        // is refused too.
        const qsizetype dash = boxText.indexOf(QLatin1Char('-'));
        const QString suffix = dash < 0 ? QString() : withoutPrompts(boxText.mid(dash, 6));
        return suffix.size() < 6 ? records::Refusal(txt::ONumeroDoCartaoDoCidadao, PayerField::Documento)
                                 : records::Refusal();
    }
    case DocumentKind::Passaporte:
        return withoutPrompts(boxText).isEmpty()
                   ? records::Refusal(txt::NaoPreencheuONumeroDoPassaporte, PayerField::Documento)
                   : records::Refusal();
    case DocumentKind::None: break;
    }
    return {};
}

// The checks run in order, and the first failure is returned: blank name, duplicate name, each
// e-mail address, e-mail notices without the first address, tax number, both birth dates, then the
// NIB. The document is checked only by save().
records::Refusal PayerRecord::validate(db::Database& db, records::Mode mode, const PayerForm& form, int lang)
{
    if (form.nome.trimmed().isEmpty())
        return {txt::NomeEDePreenchimentoObrigatorio, PayerField::Nome};
    if (const records::Refusal r = checkName(db, form.nome, form.codPagador))
        return r;
    const std::pair<const QString*, PayerField> emails[] = {
        {&form.email, PayerField::Email}, {&form.email1, PayerField::Email1}, {&form.email2, PayerField::Email2}};
    for (int i = 0; i < 3; ++i) {
        const QString address = emails[i].first->trimmed();
        if (!address.isEmpty() && !textos::emailValido(address))
            return records::Refusal::composed(
                txt::EnderecoDeEmail,
                texto(txt::EnderecoDeEmail, lang) + QString::number(i + 1) + texto(txt::Invalido, lang),
                emails[i].second);
    }
    if (form.lmMaisEmail && form.email.trimmed().isEmpty())
        return {txt::AoEnviarOsAvisosDeCobranca, PayerField::Email};
    const QString number = form.nContribuinte.trimmed();
    if (!number.isEmpty()) {
        bool held = false;
        // When inserting, any payer already holding the number refuses it. In other modes, rows
        // whose number is Null or fails positiveNumber are skipped. The payer's own row lets the
        // scan go on, and any other payer stops it with a refusal. So editing a payer to "PT123"
        // is allowed even if another payer has it.
        db.forEach(QStringLiteral("SELECT CodPagador, NContribuinte FROM TPagador WHERE NContribuinte = ? "
                                  "ORDER BY CodPagador"),
                   {number}, [&](const db::Row& r) {
                       if (mode != records::Mode::Insert
                           && (r.isNull(u"NContribuinte") || !positiveNumber(r.text(u"NContribuinte"))))
                           return true;
                       held = mode == records::Mode::Insert || r.integer(u"CodPagador") != form.codPagador;
                       return !held;
                   });
        if (held)
            return records::Refusal::composed(txt::JaExisteONumeroDeContribuinte,
                                              texto(txt::JaExisteONumeroDeContribuinte, lang) + QLatin1Char(' ')
                                                  + number + QLatin1Char(' ')
                                                  + texto(txt::ParaOutroPagadorPorFavorAltere, lang),
                                              PayerField::Contribuinte);
    }
    if (const records::Refusal r = checkDate(form.dtNascimento, PayerField::DtNascimento))
        return r;
    if (const records::Refusal r = checkDate(form.dtNascimentoConjuge, PayerField::DtNascimentoConjuge))
        return r;
    return checkNib(form.nib);
}

bool PayerRecord::renames(records::Mode mode, const PayerForm& form)
{
    // Only an alteration can rename, and the comparison trims and ignores case, so changing "Ana"
    // to "ANA " is not a rename.
    return mode == records::Mode::Alter
           && form.nome.trimmed().compare(form.nomeCarregado.trimmed(), Qt::CaseInsensitive) != 0;
}

records::Result PayerRecord::save(Session& session, records::Mode mode, const PayerForm& form)
{
    const int lang = session.languageOffset;
    // The check and the extra columns are given to the writer, which runs them inside its own
    // save. The document is checked after all of validate()'s checks.
    return payerWriter().save(
        session, mode, form, form.codPagador,
        {.check =
             [&](db::Database& db) {
                 if (const records::Refusal r = validate(db, mode, form, lang))
                     return r;
                 return checkDocument(form.tipoDoc, form.biPagador);
             },
         .more =
             [&form](db::Database& db, db::Columns& values) {
                 // The proxy and the type, held by the writer with the row.
                 values.emplace_back(QStringLiteral("CodProcurador"),
                                     chosenKey(db, records::NamedTable::proxy(), QStringLiteral("Nome"),
                                               form.codProcurador, form.procurador));
                 values.emplace_back(QStringLiteral("CodTipo"),
                                     chosenKey(db, records::NamedTable::entityType(), QStringLiteral("Descricao"),
                                               form.codTipo, form.tipo));
                 // tipoDoc is clamped to 0 to 3 as show() does. With no document, a null QString
                 // is written as the number; otherwise the box is written without placeholders and
                 // trimmed.
                 const int kind = form.tipoDoc >= 0 && form.tipoDoc <= 3 ? form.tipoDoc : 0;
                 values.emplace_back(QStringLiteral("TipoDoc"), std::int64_t(kind));
                 values.emplace_back(QStringLiteral("BIPagador"),
                                     kind == 0 ? QString() : QString(form.biPagador).remove(masked::kPrompt).trimmed());
             }});
}

// The rows that name the payer keep him, or lose his name (core/Relations.h).
records::Result PayerRecord::remove(Session& session, std::int64_t codPagador)
{
    // Deletion goes wholly through the writer under the payer's key.
    return payerWriter().remove(session, codPagador);
}

std::optional<QString> PayerRecord::proposedAddress(db::Database& db, const QString& condominium, std::int64_t codZona,
                                                    const QString& zoneName, const QString& fractionName)
{
    std::optional<db::Row> zone;
    // A zone key wins. Otherwise the first zone by key with the trimmed name is used, matched
    // against the trimmed condominium text as CodCondominio. No zone, or a blank zone address,
    // gives nullopt.
    if (codZona != 0)
        zone = db.queryOne(QStringLiteral("SELECT Morada FROM TZona WHERE CodZona = ?"), {codZona});
    else if (!zoneName.trimmed().isEmpty())
        zone = db.queryOne(QStringLiteral("SELECT Morada FROM TZona WHERE Nome = ? AND CodCondominio = ? ORDER BY CodZona")
                               + db.dialect().limit(1),
                           {zoneName.trimmed(), condominium.trimmed()});
    if (!zone || zone->text(u"Morada").trimmed().isEmpty())
        return std::nullopt;
    const QString address = zone->text(u"Morada");
    // A carriage return is looked for first, then a line feed, so the fraction goes at the end of
    // the first line.
    qsizetype brk = address.indexOf(QLatin1Char('\r'));
    if (brk < 0)
        brk = address.indexOf(QLatin1Char('\n'));
    // A one-line address gets " - " and the fraction name appended; a longer one gets the fraction
    // inserted before its first break, so "Rua A\r\n1000 Lisboa" with "1 Esq" becomes "Rua A 1
    // Esq\r\n1000 Lisboa".
    if (brk < 0)
        return address + QStringLiteral(" - ") + fractionName;
    return address.left(brk) + QLatin1Char(' ') + fractionName + address.mid(brk);
}

std::optional<BirthdayTask> PayerRecord::birthday(const QString& boxText, const QString& name, const QDate& today,
                                                  int lang)
{
    // A box that does not read as a valid date gives no task.
    const Reading<QDate> birth = dates::readBox(boxText);
    if (!birth || !birth.value().isValid())
        return std::nullopt;
    const QDate b = birth.value();
    const auto inYear = [&b](int year) {
        const QDate d(year, b.month(), b.day());
        // A 29 February birth falls on 28 February in a year without that day.
        return d.isValid() ? d : QDate(year, 2, 28);
    };
    // The birthday of this year counts if it is today or later; an earlier one moves to next year.
    QDate date = inYear(today.year());
    if (date < today)
        date = inYear(today.year() + 1);
    return BirthdayTask{date, 6, texto(txt::Aniversario, lang) + QStringLiteral(" de ") + name};
}

bool PayerRecord::showsAuthorisations(const QString& nib, int pagamento)
{
    // Both a non-blank NIB and the direct-debit payment position are needed.
    return !nib.trimmed().isEmpty() && pagamento == kDirectDebitPosition;
}

report::Values PayerRecord::sheetValues(db::Database& db, std::int64_t codPagador, int lang)
{
    report::Values v;
    const auto row = read(db, codPagador);
    // An unknown payer gives empty values.
    if (!row)
        return v;
    const PayerForm f = show(db, *row);
    const auto date = [](const QString& box) {
        const Reading<QDate> d = dates::readBox(box);
        return d && d.value().isValid() ? dates::format(d.value()) : QString();
    };
    const QStringList civil = maritalCaptions(lang);
    // A position of -1 gives an empty payment caption, and value() also gives an empty text for
    // any index past the list.
    const QString payment = f.pagamento >= 0 ? paymentCaptions(lang).value(f.pagamento) : QString();
    const QString document = withoutPrompts(f.biPagador);
    struct Field {
        const char* name;
        QString value;
    };
    // The identity document is its caption, a blank and the number, or empty when there is no
    // document.
    const QString documentShown =
        f.tipoDoc == 0 ? QString() : documentCaptions(lang).value(f.tipoDoc) + QLatin1Char(' ') + document;
    const Field fields[] = {
        {"FormaTratamento", f.formaTratamento},
        {"Nome", f.nome},
        {"Tipo", f.tipo},
        {"NContribuinte", f.nContribuinte},
        {"DocIdentificacao", documentShown},
        {"Morada", f.morada},
        {"MoradaFact", f.moradaFact},
        {"DtNascimento", date(f.dtNascimento)},
        {"Telefones", f.telefones},
        {"Email", f.email},
        {"Email1", f.email1},
        {"Email2", f.email2},
        {"Profissao", f.profissao},
        {"EstadoCivil", civil.value(f.estadoCivil)},
        {"Matriculas", f.matriculas},
        {"Procurador", f.procurador},
        {"Conjuge", f.conjuge},
        {"BIConjuge", withoutPrompts(f.biConjuge)},
        {"DtNascimentoConjuge", date(f.dtNascimentoConjuge)},
        {"NContribuinteConjuge", f.nContribuinteConjuge},
        {"Banco", f.banco},
        {"NConta", withoutPrompts(f.nConta)},
        {"NIB", f.nib},
        {"Referencia", payment},
        {"Obs", f.obs},
    };
    for (const Field& field : fields)
        v.set(QLatin1String(field.name), field.value);
    v.set(QStringLiteral("CodPagador"), codPagador);
    // The document's caption and number are also set apart, so a payer without a document gets an
    // empty TipoDoc caption.
    v.set(QStringLiteral("TipoDoc"), documentCaptions(lang).value(f.tipoDoc));
    v.set(QStringLiteral("BIPagador"), document);
    v.set(QStringLiteral("LMMaisEmail"), f.lmMaisEmail);
    v.set(QStringLiteral("LMMaisCarta"), f.lmMaisCarta);
    return v;
}

report::BuiltReport payerSheetReport(db::Database& db, std::int64_t codPagador, int lang)
{
    return {texto(txt::DadosDoCondomino, lang), PayerRecord::sheetValues(db, codPagador, lang), {}};
}

void registerReports(report::ReportRegistry& registry)
{
    registerEntityListReports(registry);
    // The entity list reports are registered first, then the payer sheet, whose one option is
    // CodPagador.
    registry.add(
        kPayerSheetReport,
        [](db::Database& db, const PayerSheetOptions& options, const report::ReportContext& context) {
            return payerSheetReport(db, options.codPagador, context.languageOffset);
        },
        report::OptionFields<PayerSheetOptions>().field("CodPagador", &PayerSheetOptions::codPagador));
}

std::vector<PayerFractionLine> payerFractions(db::Database& db, std::int64_t codPagador)
{
    std::vector<PayerFractionLine> out;
    // Key 0 gives no lines without a query.
    if (codPagador == 0)
        return out;
    const QString part = QStringLiteral(
        "SELECT C.CodCondominio AS CodCondominio, C.Nome AS Condominio, F.CodFraccao AS CodFraccao, "
        "F.Nome AS Fraccao, '%1' AS Papel FROM TCondominio C INNER JOIN TFraccao F "
        "ON C.CodCondominio = F.CodCondominio WHERE F.%2 = ?");
    // Owner rows are tagged "P" and tenant rows "I". Ordering by Papel descending puts an owner
    // line before a tenant line for the same fraction.
    const QString sql = part.arg(QStringLiteral("P"), QStringLiteral("CodProprietario")) + QStringLiteral(" UNION ALL ")
                        + part.arg(QStringLiteral("I"), QStringLiteral("CodInquilino"))
                        + QStringLiteral(" ORDER BY CodCondominio, CodFraccao, Papel DESC");
    QString previous;
    bool first = true;
    db.forEach(sql, {codPagador, codPagador}, [&](const db::Row& r) {
        const QString condominium = r.text(u"CodCondominio");
        PayerFractionLine line;
        // The condominium label appears only on the first line of each condominium. For example, a
        // payer with two fractions in one condominium gets the label on the first line and an
        // empty one on the second.
        if (first || condominium != previous)
            line.condominio = condominium.trimmed() + QStringLiteral(" - ") + r.text(u"Condominio");
        line.fraccao = r.text(u"CodFraccao").trimmed() + QStringLiteral(" - ") + r.text(u"Fraccao");
        line.papel = r.text(u"Papel");
        out.push_back(line);
        previous = condominium;
        first = false;
        return true;
    });
    return out;
}

const lists::Columns& PayerList::table()
{
    using lists::Cell;
    static const QString nome = QStringLiteral("TPagador.Nome");
    // The LEFT JOIN keeps payers without a type. Fields are chosen by position, so the Condominio
    // field is at position 1 and brings its own INNER JOIN on the owner column.
    static const lists::Columns t{
        .from = QStringLiteral("TPagador LEFT JOIN TTipo ON TTipo.CodTipo = TPagador.CodTipo"),
        .key = {QStringLiteral("TPagador.CodPagador")},
        .columns = {{.select = QStringLiteral("TPagador.CodPagador"), .cell = Cell::Integer},
                    {.caption = txt::Nome, .width = 167, .select = nome, .order = {nome}},
                    {.caption = txt::Tipo, .width = 100, .select = QStringLiteral("TTipo.Descricao"),
                     .order = {QStringLiteral("TTipo.Descricao"), nome}},
                    {.caption = txt::Telefones, .width = 83, .select = QStringLiteral("TPagador.Telefones"),
                     .cell = Cell::OneLine, .order = {QStringLiteral("TPagador.Telefones"), nome}},
                    {.caption = txt::Observacoes_11565, .width = 247, .select = QStringLiteral("TPagador.Obs"),
                     .cell = Cell::OneLine, .order = {QStringLiteral("TPagador.Obs"), nome}}},
        .fields = {{txt::Nome, nome, {}},
                   {txt::Condominio, QStringLiteral("TFraccao.CodCondominio"),
                    QStringLiteral("INNER JOIN TFraccao ON TPagador.CodPagador = TFraccao.CodProprietario")},
                   {txt::Tipo, QStringLiteral("TTipo.Descricao"), {}},
                   {txt::Contribuinte, QStringLiteral("TPagador.NContribuinte"), {}},
                   {txt::DocIdentificacao, QStringLiteral("TPagador.BIPagador"), {}},
                   {txt::Telefone, QStringLiteral("TPagador.Telefones"), {}},
                   {txt::Observacoes_11565, QStringLiteral("TPagador.Obs"), {}},
                   {txt::Conjuge, QStringLiteral("TPagador.Conjuge"), {}},
                   {txt::NIB, QStringLiteral("TPagador.NIB"), {}},
                   {txt::Email_12354, QStringLiteral("TPagador.Email"), {},
                    {QStringLiteral("TPagador.Email1"), QStringLiteral("TPagador.Email2")}},
                   {txt::Matricula, QStringLiteral("TPagador.Matriculas"), {}}},
    };
    return t;
}

lists::ListQuery PayerList::query(const lists::Filter& filter)
{
    lists::ListQuery q = table().query(filter);
    // By condominium: a payer once for each condominium where he owns.
    if (filter.field == int(Field::Condominio))
        q.distinct().uniqueBy({QStringLiteral("TFraccao.CodCondominio")});
    return q;
}

std::optional<PayerForm> PayerRecord::read(const QString& key) const
{
    // The key text is read as a whole number. A text that is not one gives 0, which is looked up
    // like any other key.
    const auto row = read(session_->db(), key.toLongLong());
    return row ? std::optional(show(session_->db(), *row)) : std::nullopt;
}

PayerForm PayerRecord::cleared(records::Mode, const PayerForm& before) const
{
    PayerForm empty = blank();
    // Clearing keeps only the form of address from the form it replaces; everything else is
    // blank().
    empty.formaTratamento = before.formaTratamento;
    return empty;
}

records::Refusal PayerRecord::validate(records::Mode mode, PayerForm& form) const
{
    // The database and the language come from the record's session.
    return validate(session_->db(), mode, form, session_->languageOffset);
}

records::Result PayerRecord::save(records::Mode mode, const PayerForm& form) const
{
    return save(*session_, mode, form);
}

records::Result PayerRecord::remove(const PayerForm& form) const
{
    return remove(*session_, form.codPagador);
}

std::vector<std::pair<std::int64_t, QString>> PayerList::choices(db::Database& db)
{
    // Every payer, by name, with the key breaking ties.
    return db.namedRows(QStringLiteral("SELECT CodPagador, Nome FROM TPagador ORDER BY Nome, CodPagador"));
}

} // namespace lumiro::entities
