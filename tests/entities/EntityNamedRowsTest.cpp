// A payer names his proxy and his type, a third party and a contact their
// type. Another workstation deletes that proxy or type at the same moment
// as the record is saved: the save holds the row it names under its
// transaction, so the deletion waits and then finds the record naming it,
// or the save comes after the deletion and stores no proxy or type (a
// contact, which needs its type, is refused). Never a record naming a row
// that is gone.
#include "core/LookupRecord.h"
#include "core/TextIds.h"
#include "entities/Contacts.h"
#include "entities/Lookups.h"
#include "entities/Payers.h"
#include "entities/Proxies.h"
#include "entities/ThirdParties.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace lumiro;
using namespace lumiro::entities;
using records::Mode;

namespace {

using test::races::answerOf;
using test::races::guarded;
using test::races::kDone;
using test::races::refused;

// Each round: a proxy and a type of their own, and a payer, a third party
// and a contact to save naming them.
class EntityNamedRowsTest : public test::EngineTest {
protected:
    void fresh()
    {
        ++n;
        proxy = test::RowBuilder(QStringLiteral("TProcurador"))
                    .set(QStringLiteral("Nome"), QStringLiteral("Procurador %1").arg(n))
                    .insert(db(), QStringLiteral("CodProcurador"));
        type = test::RowBuilder(QStringLiteral("TTipo"))
                   .set(QStringLiteral("Descricao"), QStringLiteral("Tipo %1").arg(n))
                   .insert(db(), QStringLiteral("CodTipo"));
        payer = test::addPayer(db(), QStringLiteral("Pagador %1").arg(n));
    }
    // The payer as his window holds him, the proxy and the type chosen.
    PayerForm payerForm()
    {
        PayerForm f = PayerRecord::show(db(), *PayerRecord::read(db(), payer));
        f.codProcurador = proxy;
        f.procurador = QStringLiteral("Procurador %1").arg(n);
        f.codTipo = type;
        f.tipo = QStringLiteral("Tipo %1").arg(n);
        return f;
    }
    ThirdPartyForm thirdParty() const
    {
        ThirdPartyForm f;
        f.nome = QStringLiteral("Terceiro %1").arg(n);
        f.codTipo = type;
        f.tipo = QStringLiteral("Tipo %1").arg(n);
        return f;
    }
    ContactForm contact() const
    {
        ContactForm f;
        f.nome = QStringLiteral("Contacto %1").arg(n);
        f.codTipo = type;
        return f;
    }
    // No payer, third party or contact names a proxy or type that is gone.
    void expectNothingNamesARowGone()
    {
        const struct {
            const char* table;
            const char* column;
            const char* named;
        } names[] = {{"TPagador", "CodProcurador", "TProcurador"},
                     {"TPagador", "CodTipo", "TTipo"},
                     {"TFornecedor", "CodTipo", "TTipo"},
                     {"TContacto", "CodTipo", "TTipo"}};
        for (const auto& r : names)
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 e LEFT JOIN %3 n ON n.%2 = e.%2 "
                                                 "WHERE e.%2 <> 0 AND n.%2 IS NULL")
                                      .arg(QLatin1String(r.table), QLatin1String(r.column), QLatin1String(r.named)))
                          .toInt(),
                      0)
                << r.table << "." << r.column << " names a row gone";
    }

    int n = 0;
    std::int64_t proxy = 0, type = 0, payer = 0;
};

using Write = std::function<QString(Session&)>;

} // namespace

TEST_P(EntityNamedRowsTest, ARecordSavedWhileTheRowItNamesIsDeleted)
{
    const Write proxyDeleted = [&](Session& s) {
        return guarded([&] { return answerOf(ProxyRecord::remove(s, proxy)); });
    };
    const Write typeDeleted = [&](Session& s) {
        return guarded([&] { return answerOf(records::LookupRecord::remove(s, tipos(), type)); });
    };
    PayerForm payerSaved;
    const Write savePayer = [&](Session& s) {
        return guarded([&] { return answerOf(PayerRecord::save(s, Mode::Alter, payerSaved)); });
    };
    const Write saveThirdParty = [&](Session& s) {
        return guarded([&] { return answerOf(ThirdPartyRecord::save(s, Mode::Insert, thirdParty())); });
    };
    const Write saveContact = [&](Session& s) {
        return guarded([&] { return answerOf(ContactRecord::save(s, Mode::Insert, contact())); });
    };
    struct Race {
        const char* what;
        const Write& save;
        const Write& deletion;
        std::set<QString> saveMay;
        std::set<QString> deletionMay;
    };
    const Race races[] = {
        {"a payer naming his proxy", savePayer, proxyDeleted, {kDone},
         {kDone, refused(txt::ExistemPagadoresComEsteProcurador)}},
        {"a payer naming his type", savePayer, typeDeleted, {kDone},
         {kDone, refused(txt::ExistemCondominosComEsteTipoAssociado)}},
        {"a third party naming its type", saveThirdParty, typeDeleted, {kDone},
         {kDone, refused(txt::ExistemTerceirosComEsteTipoAssociado)}},
        {"a new contact naming its type", saveContact, typeDeleted, {kDone, refused(txt::NomeETipoSaoCamposDe)},
         {kDone, refused(txt::ExistemContactoComEsteTipoAssociado)}},
    };
    auto a = test::workstation(folder(), QStringLiteral("1"));
    auto b = test::workstation(folder(), QStringLiteral("1"));
    constexpr int kRounds = 10;
    for (const Race& race : races)
        for (const bool saveFirst : {true, false})
            for (int round = 0; round < kRounds; ++round) {
                SCOPED_TRACE(testing::Message() << race.what << (saveFirst ? ", the save first" : ", the deletion first")
                                                << ", round " << round);
                fresh();
                payerSaved = payerForm();
                const auto [saved, deleted] = test::raceEitherWay(saveFirst, a, b, race.save, race.deletion);
                EXPECT_TRUE(race.saveMay.count(saved)) << "save: " << saved.toStdString();
                EXPECT_TRUE(race.deletionMay.count(deleted)) << "deletion: " << deleted.toStdString();
                expectNothingNamesARowGone();
            }
}

LUMIRO_BOTH_ENGINES(EntityNamedRowsTest);
