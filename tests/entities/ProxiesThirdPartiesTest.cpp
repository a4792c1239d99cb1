// Proxies and third parties on both engines: their lists, checks, saves and
// the references that keep them.
#include "core/LookupRecord.h"
#include "core/TextIds.h"
#include "entities/Contacts.h"
#include "entities/Lookups.h"
#include "entities/Proxies.h"
#include "entities/ThirdParties.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lumiro;
using entities::ProxyForm;
using entities::ProxyRecord;
using entities::ThirdPartyField;
using entities::ThirdPartyForm;
using entities::ThirdPartyRecord;
using records::Mode;

namespace {

class ProxiesThirdPartiesTest : public test::EngineTest {
protected:
    // Saves as an insert from a default form with only the name and tax number set. Success is not
    // checked, and the returned key is converted to a 64-bit integer.
    std::int64_t proxy(const QString& name, const QString& nif = {})
    {
        ProxyForm f;
        f.nome = name;
        f.nContribuinte = nif;
        return ProxyRecord::save(session(), Mode::Insert, f).key.toLongLong();
    }
    std::int64_t thirdParty(const QString& name)
    {
        ThirdPartyForm f;
        f.nome = name;
        return ThirdPartyRecord::save(session(), Mode::Insert, f).key.toLongLong();
    }
};

} // namespace

TEST_P(ProxiesThirdPartiesTest, AProxyKeepsItsThirdAddressAndStaysWhileAPayerNamesIt)
{
    const std::int64_t silva = proxy(QStringLiteral(" Silva "), QStringLiteral("500100200"));
    db().exec(QStringLiteral("UPDATE TProcurador SET Email2 = 'antigo@x.pt' WHERE CodProcurador = ?"), {silva});
    ProxyForm f = ProxyRecord::show(*ProxyRecord::read(db(), silva));
    // The name saved as " Silva " is shown trimmed.
    EXPECT_EQ(f.nome, QStringLiteral("Silva"));
    f.email = QStringLiteral("novo@x.pt");
    ASSERT_TRUE(ProxyRecord::save(session(), Mode::Alter, f).isDone());
    const auto row = ProxyRecord::read(db(), silva);
    // An alter that sets Email leaves the Email2 written directly to the row as it was.
    EXPECT_EQ(row->text(u"Email2"), QStringLiteral("antigo@x.pt"));
    EXPECT_EQ(row->text(u"Email"), QStringLiteral("novo@x.pt"));

    ProxyForm other;
    other.nome = QStringLiteral("   ");
    EXPECT_EQ(ProxyRecord::validate(db(), other), records::Refusal(txt::CodigoENomeSaoCamposDe, entities::ProxyField::Nome));
    other.nome = QStringLiteral("SILVA");
    // "SILVA" matches the existing "Silva", so names are compared without regard to case.
    EXPECT_EQ(ProxyRecord::validate(db(), other).textId, txt::NomeJaExistenteNaoEPermitido);
    other.nome = QStringLiteral("Costa");
    other.nContribuinte = QStringLiteral(" 500100200");
    // The typed number is trimmed before it is compared with Silva's "500100200".
    EXPECT_EQ(ProxyRecord::validate(db(), other).textId, txt::NDeContribuinteJaExistenteNao);

    test::RowBuilder(QStringLiteral("TPagador")).set(QStringLiteral("Nome"), "Ana").set(QStringLiteral("CodProcurador"), silva).insert(db(), QStringLiteral("CodPagador"));
    // A payer naming the proxy blocks its deletion. The refusal names no field to focus.
    EXPECT_EQ(ProxyRecord::remove(session(), silva), records::Result::refused(records::Refusal(txt::ExistemPagadoresComEsteProcurador)));
    const std::int64_t costa = proxy(QStringLiteral("Costa"));
    EXPECT_TRUE(ProxyRecord::remove(session(), costa).isDone());
    // A second deletion of the same key reports the proxy as missing.
    EXPECT_EQ(ProxyRecord::remove(session(), costa), records::Result::missing(txt::ProcuradorInexistente));

    // The list by tax number and by notes.
    proxy(QStringLiteral("Abreu"), QStringLiteral("100"));
    const lists::Columns& proxies = entities::ProxyList::table();
    const auto rows = proxies.rows(
        db(), proxies.query({int(entities::ProxyList::Field::Contribuinte), lists::Condition::Parte, QString()}), 2);
    // Only Silva and Abreu remain, Costa having been deleted, and Abreu comes first.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(1), QStringLiteral("Abreu"));
}

TEST_P(ProxiesThirdPartiesTest, TheCommissionIsReadByItsBox)
{
    const struct {
        const char* typed;
        const char* left;
        int refusal;
        const char* stored;
    } cases[] = {{"7.5", "7,5", 0, "7,5"},
                 {"2,35", "2,35", 0, "2,35"},
                 {"2,345", "", txt::ValorInvalido, nullptr}, // more decimals than the box holds
                 {"", "0", 0, "0"},
                 {"12a", "", txt::ValorInvalido, nullptr},
                 {"1,2,3", "", txt::ValorInvalido, nullptr}};
    const std::int64_t obras = thirdParty(QStringLiteral("Obras"));
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.typed);
        // leaveCommission rewrites the text in place: "7.5" becomes "7,5" and an empty box becomes
        // "0". A refused value leaves the text empty.
        EXPECT_EQ(ThirdPartyRecord::leaveCommission(text).textId, c.refusal) << c.typed;
        EXPECT_EQ(text, QString::fromLatin1(c.left)) << c.typed;
        ThirdPartyForm f = ThirdPartyRecord::show(db(), *ThirdPartyRecord::read(db(), obras));
        f.comissao = QString::fromLatin1(c.typed);
        const records::Result r = ThirdPartyRecord::save(session(), Mode::Alter, f);
        if (c.refusal) {
            EXPECT_EQ(r, records::Result::refused({c.refusal, ThirdPartyField::Comissao})) << c.typed;
            continue;
        }
        ASSERT_TRUE(r.isDone()) << c.typed;
        // Stored amounts are compared after formatting both to two decimals, so "0" and "0,00"
        // agree.
        EXPECT_EQ(ThirdPartyRecord::read(db(), obras)->money(u"Comissao").format(2, false),
                  Money::parse(QString::fromLatin1(c.stored))->format(2, false))
            << c.typed;
    }
}

TEST_P(ProxiesThirdPartiesTest, AThirdPartysTypeNibAndTheReferencesThatKeepIt)
{
    ThirdPartyForm f;
    f.nome = QStringLiteral("Elevadores");
    f.tipo = QStringLiteral("Nenhum");
    // "Nenhum" names no TTipo row, so the type is refused and the focus goes to the Tipo box.
    EXPECT_EQ(ThirdPartyRecord::validate(db(), f), records::Refusal(txt::TipoDeContactoInexistente, ThirdPartyField::Tipo));
    f.tipo = QStringLiteral("construtor");
    f.nib = QStringLiteral("003500001234567890____");
    const std::int64_t key = ThirdPartyRecord::save(session(), Mode::Insert, f).key.toLongLong();
    const auto row = ThirdPartyRecord::read(db(), key);
    // "construtor" is matched without regard to case, and the form then shows the stored spelling,
    // "Construtor".
    EXPECT_EQ(row->integer(u"CodTipo"), db().scalar(QStringLiteral("SELECT CodTipo FROM TTipo WHERE Descricao = 'Construtor'")).toInt());
    // The trailing placeholders are stripped from the NIB before it is stored.
    EXPECT_EQ(row->text(u"NIB"), QStringLiteral("003500001234567890"));
    EXPECT_EQ(ThirdPartyRecord::show(db(), *row).tipo, QStringLiteral("Construtor"));

    // Used only by an occurrence, or only by equipment, or by an expense.
    const std::int64_t a = thirdParty(QStringLiteral("A"));
    test::RowBuilder(QStringLiteral("TOcorrencia")).set(QStringLiteral("CodFornecedor"), a).insert(db(), QStringLiteral("idOcorrencia"));
    EXPECT_EQ(ThirdPartyRecord::remove(session(), a).refusal.textId, txt::ExistemOcorrenciasOuEquipamentosComEste);
    const std::int64_t b = thirdParty(QStringLiteral("B"));
    test::RowBuilder(QStringLiteral("TEquipamento")).set(QStringLiteral("CodEquipamento"), "E1").set(QStringLiteral("CodFornecedor"), b).insert(db());
    EXPECT_EQ(ThirdPartyRecord::remove(session(), b).refusal.textId, txt::ExistemOcorrenciasOuEquipamentosComEste);
    test::RowBuilder(QStringLiteral("TDespesa")).set(QStringLiteral("CodFornecedor"), b).insert(db(), QStringLiteral("CodDespesa"));
    // B is named by both equipment and an expense, and the expense message wins, so expenses are
    // checked first.
    EXPECT_EQ(ThirdPartyRecord::remove(session(), b).refusal.textId, txt::ExistemDespesasOuReceitasComEste);
    // Elevadores is named by nothing, so its deletion succeeds.
    EXPECT_TRUE(ThirdPartyRecord::remove(session(), key).isDone());

    // "Começa" and a type filter that leaves out third parties without one.
    const auto names = [&](entities::ThirdPartyList::Field field, lists::Condition c, const QString& v) {
        QStringList out;
        const lists::Columns& t = entities::ThirdPartyList::table();
        for (const QStringList& r : t.rows(db(), t.query({int(field), c, v}), 1))
            out << r.at(1);
        return out;
    };
    thirdParty(QStringLiteral("Condutas"));
    thirdParty(QStringLiteral("Acondicionar"));
    EXPECT_EQ(names(entities::ThirdPartyList::Field::Nome, lists::Condition::Comeca, QStringLiteral("Con")), QStringList{"Condutas"});
    // "Parte" with lower-case "con" finds "Condutas" too, so it ignores case. "Comeca" leaves out
    // "Acondicionar".
    EXPECT_EQ(names(entities::ThirdPartyList::Field::Nome, lists::Condition::Parte, QStringLiteral("con")),
              (QStringList{"Acondicionar", "Condutas"}));
    // Elevadores, the only third party with a type, is gone, so the type filter lists none.
    EXPECT_TRUE(names(entities::ThirdPartyList::Field::Tipo, lists::Condition::Parte, QString()).isEmpty());
}


// Every writer of the registers checks the user's right on its key first:
// without a rights row for it, or without the mode's right, nothing is
// written.
TEST_P(ProxiesThirdPartiesTest, EachWriterNeedsTheUsersRightOnItsKey)
{
    const std::int64_t kept = proxy(QStringLiteral("Silva"));
    const std::int64_t supplier = thirdParty(QStringLiteral("Limpezas"));
    // Every writer below runs as user "XX", whose rights the loop sets.
    session().userCode = QStringLiteral("XX");
    struct Case {
        const char* writer;
        QString key;
        std::function<records::Result()> write;
    };
    ProxyForm proxyForm;
    proxyForm.nome = QStringLiteral("Costa");
    ThirdPartyForm supplierForm;
    supplierForm.nome = QStringLiteral("Obras");
    entities::ContactForm contact;
    contact.nome = QStringLiteral("Rita");
    const Case cases[] = {
        {"proxy insert", ProxyRecord::rightsKey(), [&] { return ProxyRecord::save(session(), Mode::Insert, proxyForm); }},
        {"proxy delete", ProxyRecord::rightsKey(), [&] { return ProxyRecord::remove(session(), kept); }},
        {"third party insert", ThirdPartyRecord::rightsKey(),
         [&] { return ThirdPartyRecord::save(session(), Mode::Insert, supplierForm); }},
        {"third party delete", ThirdPartyRecord::rightsKey(), [&] { return ThirdPartyRecord::remove(session(), supplier); }},
        {"contact insert", entities::ContactRecord::rightsKey(),
         [&] { return entities::ContactRecord::save(session(), Mode::Insert, contact); }},
        {"lookup insert", entities::estadosContencioso().rightsKey,
         [&] {
             return records::LookupRecord::save(session(), entities::estadosContencioso(), Mode::Insert, 0,
                                                QStringLiteral("Penhora"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // With no rights row for the key at all, the refusal is that the record does not exist.
        db().exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = 'XX'"));
        EXPECT_EQ(c.write().refusal.textId, txt::RegistoInexistente);
        // Consulting, altering and the other rights do not write this mode.
        test::setRights(db(), QStringLiteral("XX"), c.key, 1, 1, 0, 0);
        // With a rights row that lacks the mode's right, the refusal is the permission message
        // instead.
        EXPECT_EQ(c.write().refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    }
    // Counts only what the fixture wrote: the kept proxy and the one supplier. No refused insert
    // or delete changed any table.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TProcurador")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TFornecedor")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TContacto")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TEstadoContenc")).toInt(), 0);
}

LUMIRO_BOTH_ENGINES(ProxiesThirdPartiesTest);
