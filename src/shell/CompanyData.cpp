#include "CompanyData.h"

#include "core/HeldRows.h"
#include "core/MaskedText.h"
#include "core/Money.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::shell {

namespace {
// The company's one row.
const QString kCompanyTable = QStringLiteral("TLicenca");
} // namespace

CompanyValues CompanyData::load(db::Database& db)
{
    CompanyValues v;
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM TLicenca"));
    v.nif = masked::emptyText(QString::fromLatin1(kMaskNif));
    if (!row)
        return v;
    v.nome = row->text(u"Nome");
    v.morada = row->text(u"Morada");
    v.telefone = row->text(u"Telefone");
    v.fax = row->text(u"Fax");
    v.email = row->text(u"Email");
    if (!row->isNull(u"NContribuinte"))
        v.nif = masked::display(QString::number(row->integer(u"NContribuinte")), QString::fromLatin1(kMaskNif));
    v.capSocial = row->text(u"CapSocial");
    v.crc = row->text(u"CRC");
    v.apegac = row->text(u"APEGAC");
    return v;
}

QString CompanyData::validate(const CompanyValues& v, int languageOffset)
{
    if (masked::isEmpty(v.nif))
        return texto(txt::NIF, languageOffset) + QLatin1Char(' ') + texto(txt::Obrigatorio, languageOffset)
            + QLatin1Char('!');
    if (const int refusal = readCapital(v.capSocial).refusal())
        return texto(refusal, languageOffset);
    return QString();
}

records::Refusal CompanyData::save(Session& session, const CompanyValues& v)
{
    if (const records::Refusal r = rights::refusalWithout(session, QStringLiteral("Licenca"), rights::Right::Alterar))
        return r;
    db::Database& db = session.db();
    db::Transaction tx(db);
    // The writers of the one row take turns: two saves on a database that
    // has none make one row between them.
    records::takeTurn(db, kCompanyTable);
    const db::Params params{masked::number(v.nif), v.morada, v.telefone, v.fax, v.email, v.crc, v.capSocial,
                            v.apegac.trimmed()};
    const std::int64_t changed = db.exec(
        QStringLiteral("UPDATE TLicenca SET NContribuinte = ?, Morada = ?, Telefone = ?, Fax = ?, Email = ?, "
                       "CRC = ?, CapSocial = ?, APEGAC = ?"),
        params);
    // The row comes with every database; should it be missing, it is made.
    if (changed == 0)
        db.exec(QStringLiteral("INSERT INTO TLicenca (NContribuinte, Morada, Telefone, Fax, Email, CRC, CapSocial, "
                               "APEGAC, Nome) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                [&] {
                    db::Params p = params;
                    p.push_back(v.nome);
                    return p;
                }());
    tx.commit();
    return {};
}

Reading<std::optional<Money>> CompanyData::readCapital(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::optional<Money>();
    // As shown once left: grouped, two decimals. Shown or typed, the value
    // is one the box takes as typed (no minus, its digits), so that the box
    // shown for editing reads back as the same value.
    const std::optional<Money> shown = Money::parse(t);
    const QString plain = shown && shown->format(2, true) == t ? shown->asTyped() : t;
    const Reading<Money> typed = validators::readAmount(plain, kCapital);
    if (!typed)
        return Reading<std::optional<Money>>::refused(typed.refusal());
    return std::optional<Money>(typed.value());
}

bool CompanyData::needsName(db::Database& db)
{
    return db.scalar(QStringLiteral("SELECT Nome FROM TLicenca")).toText().trimmed().isEmpty();
}

QString CompanyData::setName(db::Database& db, const QString& name, int languageOffset)
{
    const QString typed = name.trimmed();
    if (typed.isEmpty())
        return texto(txt::Nome, languageOffset) + QLatin1Char(' ') + texto(txt::Obrigatorio, languageOffset)
               + QLatin1Char('!');
    db::Transaction tx(db);
    // Two first starts at once take turns here: the second counts the row
    // the first inserted and only names it if the first left it unnamed.
    records::takeTurn(db, kCompanyTable);
    const std::int64_t rows = db.scalar(QStringLiteral("SELECT count(*) FROM TLicenca")).toInt();
    if (rows == 0)
        db.exec(QStringLiteral("INSERT INTO TLicenca (Nome) VALUES (?)"), {typed});
    else
        db.exec(QStringLiteral("UPDATE TLicenca SET Nome = ? WHERE Nome IS NULL OR TRIM(Nome) = ''"), {typed});
    tx.commit();
    return QString();
}

QString CompanyData::capitalForEditing(const QString& shown)
{
    const Reading<std::optional<Money>> capital = readCapital(shown);
    return capital && capital.value() ? capital.value()->asTyped() : shown;
}

QString CompanyData::capitalShown(const QString& typed)
{
    const Reading<std::optional<Money>> capital = readCapital(typed);
    return capital && capital.value() ? capital.value()->format(2, true) : typed;
}

} // namespace lumiro::shell
