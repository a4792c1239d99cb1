// Names and tax numbers that a record checks as their box is left: data of
// older versions holds rows sharing one, and such a row still saves as it
// stands (an address changed), while a value another row holds is refused
// when it is new or changed, on both engines.
#include "condominiums/CondominiumRecord.h"
#include "condominiums/ZoneRecord.h"
#include "core/TextIds.h"
#include "entities/Contacts.h"
#include "entities/Payers.h"
#include "entities/Proxies.h"
#include "entities/ThirdParties.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace lumiro;

namespace {
namespace FILE_LOCAL {

// Code of the one condominium seeded before the kinds run. Zones are added under it and saved with
// it, so the zone kind compares names within this condominium alone.
constexpr const char* kCondominium = "S1";

// A kind of row whose save checks a value another row may hold.
struct SharedValueKind {
    // Handed to SCOPED_TRACE, so a failed expectation names the kind it came from.
    const char* what;
    // The table the test's stored lambda reads directly, without going through the record classes.
    // "TCondominio" also makes that lambda look the row up by a text code instead of a number.
    QString table;
    // The column matched in the WHERE clause of that direct read.
    QString keyColumn;
    // Compared with "NContribuinte" to choose tax-number test values over name values. It is then
    // read back to show that a refused save left it unchanged.
    QString column; // the value checked
    // A new row holding `value` in the column (older data, written as it
    // stands): its key.
    std::function<std::int64_t(db::Database&, const QString& value, int n)> add;
    // The save of the row of `key` as the record shows it, with its address
    // changed and, where given, the value.
    std::function<records::Result(Session&, std::int64_t key, const QString& address, const std::optional<QString>& value)>
        alter;
    // The text id expected in refusal.textId when another row takes the shared value. Across the
    // eight kinds, three different texts are used.
    int refusal;
};

// Gives each row its own Nome from its index, so rows of a tax-number kind differ in name and
// share only the number under test. For example, n = 5 gives "Nome 5".
QString nameOf(int n)
{
    return QStringLiteral("Nome %1").arg(n);
}

// Builds the eight kinds in a fixed order, with the condominium kind last. contactType is the
// TTipo key seeded by the fixture and is written into each contact row's CodTipo.
std::vector<SharedValueKind> sharedValueKinds(std::int64_t contactType)
{
    using records::Mode;
    // Used by the proxy and third-party kinds. The row gets Nome from nameOf(n) first and then the
    // checked column, which for a name kind is Nome again, now holding the value under test.
    const auto row = [](const char* table, const QString& column, const QString& value, int n) {
        test::RowBuilder r{QString::fromLatin1(table)};
        r.set(QStringLiteral("Nome"), nameOf(n));
        r.set(column, value);
        return r;
    };
    return {
        {"a payer's name", QStringLiteral("TPagador"), QStringLiteral("CodPagador"), QStringLiteral("Nome"),
         [](db::Database& db, const QString& value, int) { return test::addPayer(db, value); },
         [](Session& s, std::int64_t key, const QString& address, const std::optional<QString>& value) {
             // The form is built from the stored row, so every field except the address and, when
             // given, the name goes back as stored. The key exists because the add step just
             // returned it.
             entities::PayerForm f = entities::PayerRecord::show(s.db(), *entities::PayerRecord::read(s.db(), key));
             f.morada = address;
             // With no value, the name read back is submitted again, so the save re-submits a name
             // that another row still holds.
             if (value)
                 f.nome = *value;
             // The Result is returned unchanged, so the test can check both its outcome and its
             // refusal.
             return entities::PayerRecord::save(s, Mode::Alter, f);
         },
         txt::NomeJaExistenteNaoEPermitido},
        {"a proxy's name", QStringLiteral("TProcurador"), QStringLiteral("CodProcurador"), QStringLiteral("Nome"),
         [row](db::Database& db, const QString& value, int n) {
             // Written through RowBuilder rather than the record's save, so two rows can hold one
             // value as older data does. insert returns the generated CodProcurador.
             return row("TProcurador", QStringLiteral("Nome"), value, n).insert(db, QStringLiteral("CodProcurador"));
         },
         [](Session& s, std::int64_t key, const QString& address, const std::optional<QString>& value) {
             // ProxyRecord::show takes the row alone, whereas the payer and third-party show calls
             // also take the database.
             entities::ProxyForm f = entities::ProxyRecord::show(*entities::ProxyRecord::read(s.db(), key));
             f.morada = address;
             if (value)
                 f.nome = *value;
             return entities::ProxyRecord::save(s, Mode::Alter, f);
         },
         txt::NomeJaExistenteNaoEPermitido},
        {"a proxy's tax number", QStringLiteral("TProcurador"), QStringLiteral("CodProcurador"),
         QStringLiteral("NContribuinte"),
         [row](db::Database& db, const QString& value, int n) {
             return row("TProcurador", QStringLiteral("NContribuinte"), value, n)
                 .insert(db, QStringLiteral("CodProcurador"));
         },
         [](Session& s, std::int64_t key, const QString& address, const std::optional<QString>& value) {
             entities::ProxyForm f = entities::ProxyRecord::show(*entities::ProxyRecord::read(s.db(), key));
             f.morada = address;
             // In this kind the value replaces the tax number, and the name stays as read.
             if (value)
                 f.nContribuinte = *value;
             return entities::ProxyRecord::save(s, Mode::Alter, f);
         },
         txt::NDeContribuinteJaExistenteNao},
        {"a third party's name", QStringLiteral("TFornecedor"), QStringLiteral("CodFornecedor"), QStringLiteral("Nome"),
         [row](db::Database& db, const QString& value, int n) {
             // Inserted the same way as proxies, keyed by the generated CodFornecedor.
             return row("TFornecedor", QStringLiteral("Nome"), value, n).insert(db, QStringLiteral("CodFornecedor"));
         },
         [](Session& s, std::int64_t key, const QString& address, const std::optional<QString>& value) {
             entities::ThirdPartyForm f =
                 entities::ThirdPartyRecord::show(s.db(), *entities::ThirdPartyRecord::read(s.db(), key));
             f.morada = address;
             if (value)
                 f.nome = *value;
             return entities::ThirdPartyRecord::save(s, Mode::Alter, f);
         },
         txt::NomeJaExistenteNaoSaoPermitidos},
        {"a third party's tax number", QStringLiteral("TFornecedor"), QStringLiteral("CodFornecedor"),
         QStringLiteral("NContribuinte"),
         [row](db::Database& db, const QString& value, int n) {
             return row("TFornecedor", QStringLiteral("NContribuinte"), value, n)
                 .insert(db, QStringLiteral("CodFornecedor"));
         },
         [](Session& s, std::int64_t key, const QString& address, const std::optional<QString>& value) {
             entities::ThirdPartyForm f =
                 entities::ThirdPartyRecord::show(s.db(), *entities::ThirdPartyRecord::read(s.db(), key));
             f.morada = address;
             if (value)
                 f.nContribuinte = *value;
             return entities::ThirdPartyRecord::save(s, Mode::Alter, f);
         },
         txt::NDeContribuinteJaExistenteNao},
        {"a contact's name", QStringLiteral("TContacto"), QStringLiteral("CodContacto"), QStringLiteral("Nome"),
         [contactType](db::Database& db, const QString& value, int) {
             // Contact rows skip the row helper and nameOf, so n goes unused. CodTipo is set to
             // the type seeded in the fixture.
             return test::RowBuilder(QStringLiteral("TContacto"))
                 .set(QStringLiteral("Nome"), value)
                 .set(QStringLiteral("CodTipo"), contactType)
                 .insert(db, QStringLiteral("CodContacto"));
         },
         [](Session& s, std::int64_t key, const QString& address, const std::optional<QString>& value) {
             entities::ContactForm f = entities::ContactRecord::show(*entities::ContactRecord::read(s.db(), key));
             f.morada = address;
             if (value)
                 f.nome = *value;
             return entities::ContactRecord::save(s, Mode::Alter, f);
         },
         txt::NomeJaExistenteNaoSaoPermitidos},
        {"a zone's name within its condominium", QStringLiteral("TZona"), QStringLiteral("CodZona"),
         QStringLiteral("Nome"),
         [](db::Database& db, const QString& value, int) {
             // Every zone of this kind is added under kCondominium, so all three sit in one
             // condominium. addZone returns the zone's key.
             return test::addZone(db, QString::fromLatin1(kCondominium), value);
         },
         [](Session& s, std::int64_t key, const QString& address, const std::optional<QString>& value) {
             condominiums::ZoneForm f = condominiums::ZoneRecord::show(*condominiums::ZoneRecord::read(s.db(), key));
             f.morada = address;
             if (value)
                 f.nome = *value;
             // The zone's save takes the condominium code as well as the form, which none of the
             // other kinds' saves need.
             return condominiums::ZoneRecord::save(s, QString::fromLatin1(kCondominium), Mode::Alter, f);
         },
         txt::NomeJaExistenteNaoEPermitido},
        {"a condominium's name", QStringLiteral("TCondominio"), QStringLiteral("CodCondominio"), QStringLiteral("Nome"),
         [](db::Database& db, const QString& value, int n) {
             // A condominium is keyed by its text code, so n itself is returned and rebuilt into
             // "C<n>" by alter and by the test's stored lambda. Because this kind runs last with
             // three rows, n is 22 to 24, giving "C22" to "C24", which stays clear of "S1".
             test::addCondominium(db, QStringLiteral("C%1").arg(n), value, QStringLiteral("1"));
             return std::int64_t(n);
         },
         [](Session& s, std::int64_t key, const QString& address, const std::optional<QString>& value) {
             const QString code = QStringLiteral("C%1").arg(key);
             condominiums::CondominiumForm f = condominiums::CondominiumRecord::show(
                 s.db(), *condominiums::CondominiumRecord::read(s.db(), code), {});
             f.morada = address;
             if (value)
                 f.nome = *value;
             return condominiums::CondominiumRecord::save(s, Mode::Alter, f);
         },
         txt::NomeJaExistenteNaoEPermitido},
    };
}

class SharedValuesTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        // The zone kind adds its rows under this condominium, so it has to exist before the test
        // body runs.
        test::addCondominium(db(), QString::fromLatin1(kCondominium), QStringLiteral("Edifício S"), QStringLiteral("1"));
        // Keeps the type's generated key for sharedValueKinds, which writes it into each contact
        // row.
        contactType_ = test::RowBuilder(QStringLiteral("TTipo"))
                           .set(QStringLiteral("Descricao"), QStringLiteral("Serviços"))
                           .insert(db(), QStringLiteral("CodTipo"));
    }
    // Zero until seed stores the key of the type it adds.
    std::int64_t contactType_ = 0;
};
// Instantiates the parameterised fixture so that the TEST_P below runs once per engine.
LUMIRO_BOTH_ENGINES(SharedValuesTest);

} // namespace FILE_LOCAL
} // namespace

using FILE_LOCAL::SharedValuesTest;

TEST_P(SharedValuesTest, ARowSharingAValueSavesAsItStandsAndTakingAHeldValueIsRefused)
{
    // One counter runs across every kind, so each added row gets its own n. As a result, names
    // from nameOf and condominium codes never repeat between kinds.
    int n = 0;
    for (const FILE_LOCAL::SharedValueKind& k : FILE_LOCAL::sharedValueKinds(contactType_)) {
        SCOPED_TRACE(k.what);
        // The test values follow the checked column: a nine-digit number for a tax number, a name
        // for the rest.
        const bool number = k.column == QLatin1String("NContribuinte");
        const QString shared = number ? QStringLiteral("123456789") : QStringLiteral("Ana Sousa");
        const QString own = number ? QStringLiteral("987654321") : QStringLiteral("Rui Lopes");
        // first and the unnamed second row share one value. The second row's key is not needed;
        // the row only has to exist for the value to be shared.
        const std::int64_t first = k.add(db(), shared, ++n);
        k.add(db(), shared, ++n);
        // other holds a value of its own, so giving it shared later is a change to a value that is
        // already held.
        const std::int64_t other = k.add(db(), own, ++n);
        // Reads the column straight from the table, so the check does not rely on the record code
        // under test.
        const auto stored = [&](std::int64_t key, const QString& column) {
            // Condominium rows are looked up by "C<n>"; every other table by the integer key that
            // add returned.
            const db::Value keyValue = k.table == QLatin1String("TCondominio") ? db::Value(QStringLiteral("C%1").arg(key))
                                                                               : db::Value(key);
            return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, k.table, k.keyColumn),
                               {keyValue})
                .toText();
        };

        // The row keeps the value it shares: its address change is saved.
        EXPECT_EQ(k.alter(session(), first, QStringLiteral("Rua Nova 1"), std::nullopt).outcome,
                  records::Result::Outcome::Done);
        EXPECT_EQ(stored(first, QStringLiteral("Morada")), QStringLiteral("Rua Nova 1"));

        // Another row changed to the value two rows hold is refused, and
        // nothing of it is written.
        const records::Result taken = k.alter(session(), other, QStringLiteral("Rua Nova 2"), shared);
        EXPECT_EQ(taken.outcome, records::Result::Outcome::Refused);
        EXPECT_EQ(taken.refusal.textId, k.refusal);
        // Both the checked column and the address must still hold what they held before the
        // refused save.
        EXPECT_EQ(stored(other, k.column), own);
        EXPECT_NE(stored(other, QStringLiteral("Morada")), QStringLiteral("Rua Nova 2"));
    }
}
