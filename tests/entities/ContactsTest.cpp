// Contacts on both engines: the list's fields and sorts, the record's checks
// and save, and the links to condominiums.
#include "core/TextIds.h"
#include "core/Texts.h"
#include "entities/Contacts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using entities::ContactForm;
using entities::ContactLinks;
using entities::ContactList;
using entities::ContactRecord;
using records::Mode;

namespace {

// Each TEST_P case runs on both engines, with construtor_ and servicos_ holding the keys of the
// two types the contacts are given.
class ContactsTest : public test::EngineTest {
protected:
    void seed() override
    {
        // The "Construtor" type is read from a row the database already holds, while "Serviços" is
        // inserted here and its new key kept.
        construtor_ = db().scalar(QStringLiteral("SELECT CodTipo FROM TTipo WHERE Descricao = 'Construtor'")).toInt();
        servicos_ = test::RowBuilder(QStringLiteral("TTipo")).set(QStringLiteral("Descricao"), "Serviços").insert(db(), QStringLiteral("CodTipo"));
    }
    // Saves a new contact through the record's own save and returns its key; a refusal fails the
    // test with the contact's name in the message.
    std::int64_t add(const QString& name, std::int64_t type, const QString& phones = {}, const QString& notes = {})
    {
        ContactForm f;
        f.nome = name;
        f.codTipo = type;
        f.telefone = phones;
        f.obs = notes;
        const records::Result r = ContactRecord::save(session(), Mode::Insert, f);
        EXPECT_TRUE(r.isDone()) << name.toStdString();
        return r.key.toLongLong();
    }
    // The list of a filter in the order of a title (1 name, 2 type, 3
    // phones).
    std::vector<QStringList> listed(std::optional<ContactList::Field> field, lists::Condition c, const QString& value,
                                    int title = 1)
    {
        const lists::Columns& t = ContactList::table();
        // A missing field passes no column to filter on; title picks the sort. Column 0 of each
        // row comes before the name, so the name sits at column 1.
        return t.rows(db(), t.query({field ? std::optional(int(*field)) : std::nullopt, c, value}), title);
    }
    static QStringList column(const std::vector<QStringList>& rows, int c)
    {
        QStringList out;
        for (const QStringList& r : rows)
            out << r.at(c);
        return out;
    }
    int links(std::int64_t contact)
    {
        // Counts the contact's rows in TContCond, one per linked condominium.
        return int(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TContCond WHERE CodContacto = ?"), {contact}).toInt());
    }
    std::int64_t construtor_ = 0;
    std::int64_t servicos_ = 0;
};

} // namespace

TEST_P(ContactsTest, TheListFiltersOnEachFieldAndSortsOnEachLabel)
{
    add(QStringLiteral("Obras Lda"), construtor_, QStringLiteral("210 000 000\r\n910 000 000"), QStringLiteral("Fachadas"));
    add(QStringLiteral("Elevadores Sul"), servicos_, QStringLiteral("220 000 000"), QStringLiteral("Contrato anual\nrevisão"));
    add(QStringLiteral("Câmara"), servicos_, QStringLiteral("230"));
    // A contact whose type is gone is not listed.
    test::RowBuilder(QStringLiteral("TContacto")).set(QStringLiteral("Nome"), "Sem tipo").set(QStringLiteral("CodTipo"), 999).insert(db());

    // An empty value under Parte lists every contact that has a type, in name order; "Sem tipo" is
    // left out.
    EXPECT_EQ(column(listed(std::nullopt, lists::Condition::Parte, {}), 1),
              (QStringList{"Câmara", "Elevadores Sul", "Obras Lda"}));
    // "serviços" in lower case matches the type "Serviços", so Equal ignores case.
    EXPECT_EQ(column(listed(ContactList::Field::Tipo, lists::Condition::Equal, QStringLiteral("serviços")), 1),
              (QStringList{"Câmara", "Elevadores Sul"}));
    EXPECT_EQ(column(listed(ContactList::Field::Telefone, lists::Condition::Parte, QStringLiteral("910")), 1),
              QStringList{"Obras Lda"});
    // Parte finds "ANUAL" inside the second line of "Contrato anual\nrevisão", ignoring case and
    // the line break.
    EXPECT_EQ(column(listed(ContactList::Field::Obs, lists::Condition::Parte, QStringLiteral("ANUAL")), 1),
              QStringList{"Elevadores Sul"});
    // "CÂM" matches "Câmara", so case is also ignored for accented letters.
    EXPECT_EQ(column(listed(ContactList::Field::Nome, lists::Condition::Parte, QStringLiteral("CÂM")), 1),
              QStringList{"Câmara"});
    // Phones and notes of several lines on one grid line.
    const auto obras = listed(ContactList::Field::Nome, lists::Condition::Equal, QStringLiteral("obras lda"));
    ASSERT_EQ(obras.size(), 1u);
    // The phones' "\r\n" becomes a single space, giving "210 000 000 910 000 000".
    EXPECT_EQ(obras[0].mid(1), (QStringList{"Obras Lda", "Construtor", "210 000 000 910 000 000", "Fachadas"}));
    // Sorted by type, "Construtor" comes before "Serviços", and the two "Serviços" contacts follow
    // in name order, not in the order they were added.
    EXPECT_EQ(column(listed(std::nullopt, lists::Condition::Parte, {}, 2), 1),
              (QStringList{"Obras Lda", "Câmara", "Elevadores Sul"}));
    // Phones sort as text: "210 …" < "220 …" < "230".
    EXPECT_EQ(column(listed(std::nullopt, lists::Condition::Parte, {}, 3), 1),
              (QStringList{"Obras Lda", "Elevadores Sul", "Câmara"}));
    // Four keys: the browse keeps the contact whose type is gone, which the list leaves out.
    EXPECT_EQ(ContactList::browseKeys(db()).size(), 4);
}

TEST_P(ContactsTest, TheRecordChecksNameAndTypeAndSavesTrimmed)
{
    ContactForm f;
    f.nome = QStringLiteral("  ");
    f.codTipo = servicos_;
    // A blank name and a type of 0 are both refused with this same text, pointing at the name
    // field.
    const records::Refusal required{txt::NomeETipoSaoCamposDe, entities::ContactField::Nome};
    EXPECT_EQ(ContactRecord::validate(db(), f), required);
    f.nome = QStringLiteral("Gás Norte");
    f.codTipo = 0;
    EXPECT_EQ(ContactRecord::validate(db(), f), required);

    f.codTipo = servicos_;
    // The spaces around the tax number and the email are trimmed at the save, as shown once the
    // record is read back.
    f.nContribuinte = QStringLiteral(" 501 ");
    f.email = QStringLiteral(" gas@norte.pt ");
    f.formaTratamento = QStringLiteral("Sr.");
    const records::Result saved = ContactRecord::save(session(), Mode::Insert, f);
    ASSERT_TRUE(saved.isDone());
    const std::int64_t gas = saved.key.toLongLong();
    ContactForm shown = ContactRecord::show(*ContactRecord::read(db(), gas));
    EXPECT_EQ(shown.nome, QStringLiteral("Gás Norte"));
    EXPECT_EQ(shown.nContribuinte, QStringLiteral("501"));
    EXPECT_EQ(shown.email, QStringLiteral("gas@norte.pt"));
    EXPECT_EQ(shown.formaTratamento, QStringLiteral("Sr."));
    EXPECT_EQ(shown.codTipo, servicos_);

    // The name is unique, the contact's own excluded, also at the save.
    ContactForm other;
    // The name differs only in case and a trailing space, yet counts as the same; the 0 passed to
    // checkName excludes no contact.
    other.nome = QStringLiteral("GÁS NORTE ");
    other.codTipo = construtor_;
    const records::Refusal repeated{txt::NomeJaExistenteNaoSaoPermitidos, entities::ContactField::Nome};
    EXPECT_EQ(ContactRecord::checkName(db(), other.nome, 0), repeated);
    EXPECT_EQ(ContactRecord::save(session(), Mode::Insert, other).refusal, repeated);
    // Renaming the contact to a lower-case form of its own name is accepted, because its own key
    // is excluded from the check.
    shown.nome = QStringLiteral("gás norte");
    EXPECT_TRUE(ContactRecord::save(session(), Mode::Alter, shown).isDone());

    // A type removed since it was chosen: the contact keeps its type; a new
    // contact needs another.
    const std::int64_t gone = test::RowBuilder(QStringLiteral("TTipo")).set(QStringLiteral("Descricao"), "Efémero").insert(db(), QStringLiteral("CodTipo"));
    db().exec(QStringLiteral("DELETE FROM TTipo WHERE CodTipo = ?"), {gone});
    shown.codTipo = gone;
    // The save succeeds, but the deleted type is not stored: the next line reads the old type
    // back.
    EXPECT_TRUE(ContactRecord::save(session(), Mode::Alter, shown).isDone());
    EXPECT_EQ(ContactRecord::read(db(), gas)->integer(u"CodTipo"), servicos_);
    other.nome = QStringLiteral("Novo");
    other.codTipo = gone;
    // For a new contact, a type that no longer exists is refused like a type of 0.
    EXPECT_EQ(ContactRecord::save(session(), Mode::Insert, other).refusal.textId, txt::NomeETipoSaoCamposDe);

    db().exec(QStringLiteral("DELETE FROM TContacto WHERE CodContacto = ?"), {gas});
    // Altering a contact whose row was deleted answers missing rather than inserting it again.
    EXPECT_EQ(ContactRecord::save(session(), Mode::Alter, shown), records::Result::missing(txt::ContactoInexistente));
}

TEST_P(ContactsTest, LinksAreMadeOnceAndUnlinkingKeepsTheContact)
{
    const std::int64_t obras = add(QStringLiteral("Obras Lda"), construtor_);
    // Two contacts of one name are told apart by their keys.
    db().exec(QStringLiteral("INSERT INTO TContacto (Nome, CodTipo) VALUES ('Obras Lda', ?)"), {construtor_});
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Um"));
    test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Dois"));

    // The code "A1 " with a trailing space reaches condominium A1, so the repeat without the space
    // finds the link already made.
    EXPECT_EQ(ContactLinks::link(session(), QStringLiteral("A1 "), obras), ContactLinks::Outcome::Linked);
    EXPECT_EQ(ContactLinks::link(session(), QStringLiteral("A1"), obras), ContactLinks::Outcome::AlreadyLinked);
    EXPECT_EQ(ContactLinks::link(session(), QStringLiteral("B2"), obras), ContactLinks::Outcome::Linked);
    records::Refusal why;
    // Key 9999 belongs to no contact; the reason is written into why.
    EXPECT_EQ(ContactLinks::link(session(), QStringLiteral("A1"), 9999, &why), ContactLinks::Outcome::Missing);
    EXPECT_EQ(why.textId, txt::ContactoInexistente);
    // No link to a condominium that is not there.
    EXPECT_EQ(ContactLinks::link(session(), QStringLiteral("ZZ"), obras, &why), ContactLinks::Outcome::Missing);
    EXPECT_EQ(why.textId, txt::CondominioInexistente_10446);
    // Two links: A1 and B2, since the refused calls added none.
    EXPECT_EQ(links(obras), 2);

    // Deleting a linked contact is refused; the refusal ends "Não pode ser
    // eliminado!".
    EXPECT_EQ(ContactRecord::remove(session(), obras),
              records::Result::refused(records::Refusal(txt::ExistemCondominiosComEsteContacto)));
    // The refusal text and "Não pode ser eliminado!" are joined with "\n " between them.
    EXPECT_EQ(records::deletionRefusalText(txt::ExistemCondominiosComEsteContacto, 0, txt::NaoPodeSerEliminado),
              QStringLiteral("Existem condomínios com este contacto associado!\n Não pode ser eliminado!"));

    EXPECT_TRUE(ContactLinks::unlink(session(), QStringLiteral("A1"), obras).isDone());
    // Unlinking a pair that is no longer linked answers missing with the contact's text.
    EXPECT_EQ(ContactLinks::unlink(session(), QStringLiteral("A1"), obras), records::Result::missing(txt::ContactoInexistente));
    EXPECT_TRUE(ContactRecord::read(db(), obras));
    EXPECT_EQ(links(obras), 1);
    // With B2 unlinked the contact has no links left, so the removal below is allowed.
    ASSERT_TRUE(ContactLinks::unlink(session(), QStringLiteral("B2"), obras).isDone());
    // An occurrence it reported only names it: its deletion leaves it
    // without a reporter; one a payer of the same code reported keeps its.
    const auto occurrence = [&](const char* reporter) {
        return test::RowBuilder(QStringLiteral("TOcorrencia"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("A1"))
            .set(QStringLiteral("CodContacto"), obras)
            .set(QStringLiteral("TipoContacto"), QString::fromLatin1(reporter))
            .insert(db(), QStringLiteral("idOcorrencia"));
    };
    // "O" marks an occurrence the contact reported; "C", one reported by a payer whose code equals
    // the contact's key.
    const std::int64_t reported = occurrence("O");
    const std::int64_t byPayer = occurrence("C");
    EXPECT_TRUE(ContactRecord::remove(session(), obras).isDone());
    const auto reporterOf = [&](std::int64_t id) {
        return db().scalar(QStringLiteral("SELECT CodContacto FROM TOcorrencia WHERE idOcorrencia = ?"), {id}).toInt();
    };
    // The removal sets the contact code of its own occurrence to 0.
    EXPECT_EQ(reporterOf(reported), 0);
    EXPECT_EQ(reporterOf(byPayer), obras);
    // A second removal of the same contact finds nothing and answers missing.
    EXPECT_EQ(ContactRecord::remove(session(), obras), records::Result::missing(txt::ContactoInexistente));
}

LUMIRO_BOTH_ENGINES(ContactsTest);
