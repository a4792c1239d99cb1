// The occurrence record on both engines: the save's checks in order, the
// keys of the named boxes (the row chosen, not the first of its name; a
// row gone refuses the save), the reporter no longer of the condominium,
// the reporter or the writer deleted, the number of a new occurrence, and
// the list's filter and orders.
#include "core/Formats.h"
#include "core/ListBlocks.h"
#include "core/TextIds.h"
#include "entities/Contacts.h"
#include "entities/Payers.h"
#include "occurrences/OccurrenceList.h"
#include "occurrences/OccurrenceRecord.h"
#include "shell/Users.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lumiro;
using namespace lumiro::occurrences;
using records::Mode;

namespace {

// Fixture shared by every test here: one writer with full occurrence rights, an active condominium
// 0031 and a second one, 0040, that the save is expected to refuse as inactive. It also holds two
// payers with the same name, one other payer, an occurrence type and a supplier, and keeps their
// keys so tests can check which row a save stored.
class OccurrenceRecordTest : public test::EngineTest {
protected:
    // Each test starts from this data. The session is set to user 01, so a save records 01 as the
    // writer unless a test changes userCode.
    void seed() override
    {
        test::addUser(db(), QStringLiteral("01"), QStringLiteral("Rui"), 5);
        session().userCode = QStringLiteral("01");
        session().userName = QStringLiteral("Rui");
        test::setRights(db(), QStringLiteral("01"), OccurrenceRecord::rightsKey(), 1, 1, 1, 1);
        test::addCondominium(db(), QStringLiteral("0031"), QStringLiteral("Jardim do Mar"));
        test::addCondominium(db(), QStringLiteral("0040"), QStringLiteral("Obra"), QStringLiteral("1"));
        // Two payers named "Marta Reis" let tests prove that the key chosen is stored, rather than
        // the first row matching the name.
        marta1_ = test::addPayer(db(), QStringLiteral("Marta Reis"));
        marta2_ = test::addPayer(db(), QStringLiteral("Marta Reis"));
        outro_ = test::addPayer(db(), QStringLiteral("Ana Lima"));
        // Fraction A has marta1_ as owner and no tenant (0). Fraction B has marta2_ as owner and
        // outro_ as tenant. The reporters list of 0031 is expected to be Marta, Marta, Ana: owners
        // first, then the one real tenant.
        fraction("A", marta1_, 0);
        fraction("B", marta2_, outro_);
        fuga_ = test::RowBuilder(QStringLiteral("TTipoOcorrencia"))
                    .set(QStringLiteral("Descricao"), "Fuga de água")
                    .insert(db(), QStringLiteral("idTipoOcorrencia"));
        // The phones are stored as two lines split by CR LF. supplierPhones is expected to join
        // them with a single space.
        canos_ = test::RowBuilder(QStringLiteral("TFornecedor"))
                     .set(QStringLiteral("Nome"), "Canos Lda")
                     .set(QStringLiteral("Telefones"), "210000000\r\n910000000")
                     .insert(db(), QStringLiteral("CodFornecedor"));
    }
    // Every fraction goes into condominium 0031. A zero owner or tenant key is given where the
    // fraction has nobody in that role.
    void fraction(const char* code, std::int64_t owner, std::int64_t tenant)
    {
        test::addFraction(db(), QStringLiteral("0031"), {.codigo = QString::fromLatin1(code),
                                                         .proprietario = owner,
                                                         .inquilino = tenant});
    }
    // A form that passes every check of the save: the condominium in the "code - name" form of its
    // box, the payer given by both key and name, and the type by name only. Tests break or extend
    // one part of it.
    OccurrenceForm occurrence()
    {
        // empty(kNow) fills the registration date and time from kNow. The payer test expects
        // 10-06-2025 and "14:30" stored from it.
        OccurrenceForm f = OccurrenceRecord::empty(kNow);
        f.condominio = QStringLiteral("0031 - Jardim do Mar");
        f.codContacto = marta1_;
        f.contacto = QStringLiteral("Marta Reis");
        f.tipo = QStringLiteral("Fuga de água");
        return f;
    }
    // Dereferences queryOne's result without a check, so callers pass only the key of a save that
    // succeeded and whose row still exists. The text number is turned into the integer key.
    db::Row row(const QString& numero)
    {
        return *db().queryOne(QStringLiteral("SELECT * FROM TOcorrencia WHERE idOcorrencia = ?"), {numero.toLongLong()});
    }
    // Total rows in TOcorrencia, used to prove that refused saves wrote nothing.
    int count() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TOcorrencia")).toInt(); }

    const QDateTime kNow{QDate(2025, 6, 10), QTime(14, 30)};
    std::int64_t marta1_ = 0, marta2_ = 0, outro_ = 0, fuga_ = 0, canos_ = 0;
};

} // namespace

// Each case breaks one field, and some also break a field checked later. The refusal expected
// therefore proves which check runs first. For example, the condominium case also clears the
// contact, yet the condominium refusal is the one expected.
TEST_P(OccurrenceRecordTest, TheSavesChecksInOrder)
{
    using F = OccurrenceField;
    struct Case {
        const char* name;
        std::function<void(OccurrenceForm&)> change;
        records::Refusal expected;
    };
    // Cases are listed in the order the save checks them. "payer" clears both contact and type and
    // expects the payer refusal, so the reporter is checked before the type. Setting a technician
    // or a start time without a supplier is refused on the supplier box.
    const Case cases[] = {
        {"condominium", [](OccurrenceForm& f) { f.condominio = QStringLiteral(" "); f.contacto.clear(); },
         {txt::CondominioEObrigatorio, F::Condominio}},
        {"payer", [](OccurrenceForm& f) { f.contacto.clear(); f.tipo.clear(); }, {txt::CondominoEObrigatorio, F::Contacto}},
        {"contact", [](OccurrenceForm& f) { f.reporter = Reporter::Contact; f.contacto.clear(); },
         {txt::ContactoEObrigatorio, F::Contacto}},
        {"type", [](OccurrenceForm& f) { f.tipo.clear(); }, {txt::OcorrenciaEObrigatoria, F::Tipo}},
        {"technician without supplier", [](OccurrenceForm& f) { f.tecnico = QStringLiteral("Sr. Costa"); },
         {txt::QuandoQueSeRegistamDadosDa, F::Fornecedor}},
        {"start time without supplier", [](OccurrenceForm& f) { f.horaInicio = QStringLiteral("09:00"); },
         {txt::QuandoQueSeRegistamDadosDa, F::Fornecedor}},
        {"supplier and start, no notice time",
         [](OccurrenceForm& f) {
             // With a supplier and a start date set, a notice date without a notice time is
             // refused on the time. The next case, with only an end date, is refused on the
             // missing notice date.
             f.fornecedor = QStringLiteral("Canos Lda");
             f.dataInicio = QStringLiteral("11-06-2025");
             f.dataComunicacao = QStringLiteral("10-06-2025");
         },
         {txt::NaoPreencheuCorrectamenteOsCamposDe, F::HoraComunicacao}},
        {"supplier and start, no notice date",
         [](OccurrenceForm& f) {
             f.fornecedor = QStringLiteral("Canos Lda");
             f.dataFim = QStringLiteral("11-06-2025");
         },
         {txt::NaoPreencheuCorrectamenteOsCamposDe, F::DataComunicacao}},
        {"time", [](OccurrenceForm& f) { f.horaComunicacao = QStringLiteral("19:60"); },
         {txt::PorFavorInsiraUmaHoraValida, F::HoraComunicacao}},
        {"registration time", [](OccurrenceForm& f) { f.horaOcorrencia = QStringLiteral("24:00"); },
         {txt::PorFavorInsiraUmaHoraValida, F::HoraOcorrencia}},
        {"date", [](OccurrenceForm& f) { f.dataLancamento = QStringLiteral("31-02-2025"); }, {txt::DataInvalida, F::DataLancamento}},
        {"registration date", [](OccurrenceForm& f) { f.dataOcorrencia = formats::dataMascara(QDate()); },
         {txt::DataInvalida, F::DataOcorrencia}},
        {"cost", [](OccurrenceForm& f) { f.custo = QStringLiteral("x1"); }, {txt::ValorInvalido, F::Custo}},
        {"condominium not active", [](OccurrenceForm& f) { f.condominio = QStringLiteral("0040 - Obra"); },
         {txt::EsteCondominioNaoEstaActivo, F::Condominio}},
        {"payer of another condominium", [](OccurrenceForm& f) { f.codContacto = 0; f.contacto = QStringLiteral("Zé"); },
         {txt::CondominoInexistente, F::Contacto}},
    };
    // Each case starts from a fresh form, so one case's change never leaks into the next.
    for (const Case& c : cases) {
        OccurrenceForm f = occurrence();
        c.change(f);
        EXPECT_EQ(OccurrenceRecord::save(session(), Mode::Insert, f), records::Result::refused(c.expected)) << c.name;
    }
    EXPECT_EQ(count(), 0);

    // A cost, a document or a posting date alone need no supplier.
    OccurrenceForm f = occurrence();
    f.custo = QStringLiteral("7.25");
    f.documento = QStringLiteral("FT 12");
    f.dataLancamento = QStringLiteral("12-06-2025");
    const records::Result saved = OccurrenceRecord::save(session(), Mode::Insert, f);
    ASSERT_TRUE(saved.isDone());
    EXPECT_EQ(row(saved.key).money(u"Custo"), Money::parse(QStringLiteral("7,25")));
    EXPECT_EQ(OccurrenceRecord::read(db(), saved.key.toLongLong())->custo, QStringLiteral("7,25"));
}

// These are the per-box checks run when the user leaves a box. The test expects the save to read
// each box the same way.
TEST_P(OccurrenceRecordTest, TheBoxesLeftAreReadAsTheSaveReadsThem)
{
    using F = OccurrenceField;
    struct Case {
        const char* typed;
        const char* shown;
        int refusal;
    };
    // leaveCost rewrites the box in place. "7.25" becomes "7,25" and an empty box becomes "0". An
    // invalid text such as "x1", or "1,234" with three decimals, returns ValorInvalido and leaves
    // "0".
    const Case costs[] = {{"7.25", "7,25", 0}, {"", "0", 0}, {"12,5", "12,5", 0}, {"x1", "0", txt::ValorInvalido},
                          {"1,234", "0", txt::ValorInvalido}};
    for (const Case& c : costs) {
        QString box = QString::fromUtf8(c.typed);
        EXPECT_EQ(OccurrenceRecord::leaveCost(box).textId, c.refusal) << c.typed;
        EXPECT_EQ(box, QString::fromUtf8(c.shown)) << c.typed;
    }
    // checkTime returns a refusal that is truthy when refused. The empty mask "__:__" is accepted,
    // but a half-filled mask such as "12:__" is refused.
    const std::pair<const char*, bool> times[] = {{"__:__", true}, {"00:00", true}, {"23:59", true}, {"19:60", false},
                                                  {"24:00", false}, {"9:3_", false}, {"12:__", false}};
    for (const auto& [typed, good] : times)
        EXPECT_EQ(bool(OccurrenceRecord::checkTime(QString::fromLatin1(typed), F::HoraInicio)), !good) << typed;
    // An empty date mask is accepted for the end date but refused for the registration date, which
    // is required.
    EXPECT_FALSE(OccurrenceRecord::checkDate(formats::dataMascara(QDate()), F::DataFim));
    EXPECT_TRUE(OccurrenceRecord::checkDate(formats::dataMascara(QDate()), F::DataOcorrencia));
    // checkNamed matches ignoring case and outer spaces, but a prefix such as "Fuga" does not
    // match.
    EXPECT_EQ(OccurrenceRecord::checkNamed(QStringLiteral(" fuga DE água "), {QStringLiteral("Fuga de água")},
                                           txt::OcorrenciaInexistente, F::Tipo),
              records::Refusal());
    EXPECT_EQ(OccurrenceRecord::checkNamed(QStringLiteral("Fuga"), {QStringLiteral("Fuga de água")},
                                           txt::OcorrenciaInexistente, F::Tipo),
              records::Refusal(txt::OcorrenciaInexistente, F::Tipo));
    EXPECT_EQ(OccurrenceRecord::supplierPhones(db(), canos_), QStringLiteral("210000000 910000000"));
}

// The stored key must be the one chosen, even though the name alone matches two rows.
TEST_P(OccurrenceRecordTest, ThePayerChosenIsStoredAmongTwoOfOneName)
{
    // Owners first, then tenants; a payer of one name twice, each by key.
    const NamedRows payers = OccurrenceRecord::reporters(db(), Reporter::Payer, true, QStringLiteral("0031 - Jardim do Mar"));
    // Three rows: marta1_ and marta2_ as owners of A and B, then outro_ as tenant of B. Fraction
    // A's zero tenant adds no row.
    ASSERT_EQ(payers.size(), 3u);
    EXPECT_EQ(payers[0].second, QStringLiteral("Marta Reis"));
    EXPECT_EQ(payers[1].second, QStringLiteral("Marta Reis"));
    EXPECT_EQ(payers[2], std::make_pair(outro_, QStringLiteral("Ana Lima")));

    OccurrenceForm f = occurrence();
    f.codContacto = marta2_;
    f.fornecedor = QStringLiteral("Canos Lda");
    f.codFornecedor = canos_;
    const records::Result saved = OccurrenceRecord::save(session(), Mode::Insert, f);
    ASSERT_TRUE(saved.isDone());
    const db::Row r = row(saved.key);
    EXPECT_EQ(r.integer(u"CodContacto"), marta2_);
    // A payer reporter is stored with TipoContacto "C". The contact test expects "O".
    EXPECT_EQ(r.text(u"TipoContacto"), QStringLiteral("C"));
    EXPECT_EQ(r.text(u"CodCondominio"), QStringLiteral("0031"));
    EXPECT_EQ(r.integer(u"idTipoOcorrencia"), fuga_);
    EXPECT_EQ(r.integer(u"CodFornecedor"), canos_);
    EXPECT_EQ(r.text(u"CodUtilizador"), QStringLiteral("01"));
    EXPECT_EQ(r.date(u"Data_Ocorrencia"), kNow.date());
    EXPECT_EQ(r.text(u"Hora_Ocorrencia"), QStringLiteral("14:30"));
    // Empty participation date and time are stored as NULL, and an empty cost as a zero Money.
    EXPECT_TRUE(r[u"Data_Participacao"].isNull());
    EXPECT_TRUE(r[u"Hora_Participacao"].isNull());
    EXPECT_EQ(r.money(u"Custo"), Money());

    const OccurrenceForm shown = *OccurrenceRecord::read(db(), saved.key.toLongLong());
    EXPECT_EQ(shown.codContacto, marta2_);
    EXPECT_EQ(shown.utilizador, QStringLiteral("Rui"));
    EXPECT_EQ(shown.loadWarning, 0);

    // The payer leaves the condominium: the record shows nobody and warns;
    // saved so, the reporter is required again.
    db().exec(QStringLiteral("UPDATE TFraccao SET CodProprietario = 0 WHERE CodProprietario = ?"), {marta2_});
    OccurrenceForm gone = *OccurrenceRecord::read(db(), saved.key.toLongLong());
    EXPECT_EQ(gone.loadWarning, txt::OCondominoJaNaoSeEncontra);
    EXPECT_TRUE(gone.contacto.isEmpty());
    // The form loaded with the warning has an empty name, so the save refuses it as a reporter
    // still required. The older form still has marta2_'s key and is refused because that payer is
    // no longer in 0031. Neither save touches the row.
    EXPECT_EQ(OccurrenceRecord::save(session(), Mode::Alter, gone),
              records::Result::refused({txt::CondominoEObrigatorio, OccurrenceField::Contacto}));
    // A form still holding the payer chosen before is refused too.
    EXPECT_EQ(OccurrenceRecord::save(session(), Mode::Alter, shown),
              records::Result::refused({txt::CondominoInexistente, OccurrenceField::Contacto}));
    EXPECT_EQ(row(saved.key).integer(u"CodContacto"), marta2_);
}

// A supplier or type deleted after the form was loaded makes the alter refuse on that box. The
// row's description is still empty afterwards, so nothing was written.
TEST_P(OccurrenceRecordTest, ARowGoneWhileTheRecordWasOpenWritesNothing)
{
    OccurrenceForm f = occurrence();
    const records::Result saved = OccurrenceRecord::save(session(), Mode::Insert, f);
    ASSERT_TRUE(saved.isDone());
    OccurrenceForm shown = *OccurrenceRecord::read(db(), saved.key.toLongLong());
    shown.fornecedor = QStringLiteral("Canos Lda");
    shown.codFornecedor = canos_;
    shown.descricao = QStringLiteral("Alterada");
    db().exec(QStringLiteral("DELETE FROM TFornecedor WHERE CodFornecedor = ?"), {canos_});
    EXPECT_EQ(OccurrenceRecord::save(session(), Mode::Alter, shown),
              records::Result::refused({txt::TerceiroInexistente, OccurrenceField::Fornecedor}));
    // The supplier is cleared so that the next save gets past the supplier check and reaches the
    // deleted type.
    shown.fornecedor.clear();
    shown.codFornecedor = 0;
    db().exec(QStringLiteral("DELETE FROM TTipoOcorrencia WHERE idTipoOcorrencia = ?"), {fuga_});
    EXPECT_EQ(OccurrenceRecord::save(session(), Mode::Alter, shown),
              records::Result::refused({txt::OcorrenciaInexistente, OccurrenceField::Tipo}));
    EXPECT_TRUE(row(saved.key).text(u"Desc_Ocorrencia").isEmpty());

    // The occurrence itself gone: nothing to alter or delete.
    db().exec(QStringLiteral("DELETE FROM TOcorrencia"));
    // Removing a key that no longer exists, or an empty key, returns missing instead of done.
    EXPECT_EQ(OccurrenceRecord::remove(session(), saved.key), records::Result::missing(txt::RegistoInexistente));
    EXPECT_EQ(OccurrenceRecord::remove(session(), QString()), records::Result::missing(txt::RegistoInexistente));
}

// Keys come from a counter that is not reset by deletion. After 1 to 3 and removing 3, the next
// insert gets 4, not 3.
TEST_P(OccurrenceRecordTest, NumbersAreNeverReusedAndTheRightIsCheckedAtTheWrite)
{
    QString last;
    for (int i = 0; i < 3; ++i)
        last = OccurrenceRecord::save(session(), Mode::Insert, occurrence()).key;
    EXPECT_EQ(last, QStringLiteral("3"));
    ASSERT_TRUE(OccurrenceRecord::remove(session(), last).isDone());
    // Deleted meanwhile: nothing to alter.
    OccurrenceForm deleted = occurrence();
    deleted.numero = last;
    // Altering a number deleted meanwhile gives missing, not a refusal on a field.
    EXPECT_EQ(OccurrenceRecord::save(session(), Mode::Alter, deleted), records::Result::missing(txt::RegistoInexistente));
    EXPECT_EQ(OccurrenceRecord::save(session(), Mode::Insert, occurrence()).key, QStringLiteral("4"));

    // With rights 1,0,0,0 both the insert and the remove are refused. The count stays 3: three
    // inserted, one removed, one more inserted.
    test::setRights(db(), QStringLiteral("01"), OccurrenceRecord::rightsKey(), 1, 0, 0, 0);
    EXPECT_FALSE(OccurrenceRecord::save(session(), Mode::Insert, occurrence()).isDone());
    EXPECT_FALSE(OccurrenceRecord::remove(session(), QStringLiteral("1")).isDone());
    EXPECT_EQ(count(), 3);
}

// Contacts belong to a condominium through TContCond rows. Only "Porteiro" is linked to 0031, and
// "Bombeiros" is linked to none.
TEST_P(OccurrenceRecordTest, AContactIsStoredByKeyAndALostOneWarnsOnLoading)
{
    const std::int64_t linked = test::RowBuilder(QStringLiteral("TContacto"))
                                    .set(QStringLiteral("Nome"), "Porteiro")
                                    .set(QStringLiteral("Telefone"), "21\r\n22")
                                    .insert(db(), QStringLiteral("CodContacto"));
    test::RowBuilder(QStringLiteral("TContacto")).set(QStringLiteral("Nome"), "Bombeiros").insert(db(), QStringLiteral("CodContacto"));
    test::RowBuilder(QStringLiteral("TContCond"))
        .set(QStringLiteral("CodContacto"), linked)
        .set(QStringLiteral("CodCondominio"), "0031")
        .insert(db());
    const QString box = QStringLiteral("0031 - Jardim do Mar");
    // With the flag true only linked contacts are listed, and with false both contacts appear. An
    // empty condominium box yields no payers at all.
    EXPECT_EQ(OccurrenceRecord::reporters(db(), Reporter::Contact, true, box), (NamedRows{{linked, QStringLiteral("Porteiro")}}));
    EXPECT_EQ(OccurrenceRecord::reporters(db(), Reporter::Contact, false, box).size(), 2u);
    EXPECT_TRUE(OccurrenceRecord::reporters(db(), Reporter::Payer, true, QString()).empty());
    // The CR LF between the phone lines becomes a single space.
    EXPECT_EQ(OccurrenceRecord::phones(db(), Reporter::Contact, linked), QStringLiteral("21 22"));

    OccurrenceForm f = occurrence();
    f.reporter = Reporter::Contact;
    // Key 0 with the name in lower case: the save resolves the name to the linked contact's key,
    // matching without regard to case.
    f.codContacto = 0;
    f.contacto = QStringLiteral("porteiro");
    const records::Result saved = OccurrenceRecord::save(session(), Mode::Insert, f);
    ASSERT_TRUE(saved.isDone());
    EXPECT_EQ(row(saved.key).integer(u"CodContacto"), linked);
    EXPECT_EQ(row(saved.key).text(u"TipoContacto"), QStringLiteral("O"));
    // Once the contact row is deleted, read keeps the reporter kind as Contact, clears the name
    // and sets the ContactoInexistente warning.
    db().exec(QStringLiteral("DELETE FROM TContacto WHERE CodContacto = ?"), {linked});
    const OccurrenceForm shown = *OccurrenceRecord::read(db(), saved.key.toLongLong());
    EXPECT_EQ(shown.reporter, Reporter::Contact);
    EXPECT_EQ(shown.loadWarning, txt::ContactoInexistente);
    EXPECT_TRUE(shown.contacto.isEmpty());
}

// The deletion of the payer or contact who reported an occurrence, or of
// the user who wrote it, leaves the occurrence without the name: loaded, its
// box is empty, as for a reporter no longer found (a contact warns).
TEST_P(OccurrenceRecordTest, ADeletedReporterOrWriterLeavesTheOccurrenceWithoutThem)
{
    // User 01 needs rights on payers and contacts for their remove calls to succeed. User 02
    // exists only to write one occurrence and then be deleted.
    test::setRights(db(), QStringLiteral("01"), entities::PayerRecord::rightsKey(), 1, 1, 1, 1);
    test::setRights(db(), QStringLiteral("01"), entities::ContactRecord::rightsKey(), 1, 1, 1, 1);
    test::addUser(db(), QStringLiteral("02"), QStringLiteral("Ana"), 1);
    test::setRights(db(), QStringLiteral("02"), OccurrenceRecord::rightsKey(), 1, 1, 1, 1);
    const std::int64_t porteiro = test::RowBuilder(QStringLiteral("TContacto"))
                                      .set(QStringLiteral("Nome"), "Porteiro")
                                      .insert(db(), QStringLiteral("CodContacto"));
    struct Case {
        const char* name;
        Reporter reporter;
        const char* writer;
        std::function<records::Result()> deletion;
        const char* contacto;
        int warning;
        const char* utilizador;
    };
    // Case order matters. The first case saves with marta1_ while that payer still owns A. The
    // second case removes marta1_. The third case replaces the reporter with porteiro, so it does
    // not need marta1_.
    const Case cases[] = {
        {"the user who wrote it", Reporter::Payer, "02",
         [&] { return shell::UserRecord::remove(session(), QStringLiteral("02")); }, "Marta Reis", 0, ""},
        {"a payer who left the condominium", Reporter::Payer, "01",
         [&] {
             // marta1_ is first taken off fraction A; the payer's own remove then runs on a payer
             // who owns no fraction.
             db().exec(QStringLiteral("UPDATE TFraccao SET CodProprietario = 0 WHERE CodProprietario = ?"), {marta1_});
             return entities::PayerRecord::remove(session(), marta1_);
         },
         "", 0, "Rui"},
        {"a contact", Reporter::Contact, "01", [&] { return entities::ContactRecord::remove(session(), porteiro); }, "",
         txt::ContactoInexistente, "Rui"},
    };
    for (const Case& c : cases) {
        OccurrenceForm f = occurrence();
        if (c.reporter == Reporter::Contact) {
            f.reporter = Reporter::Contact;
            f.codContacto = porteiro;
            f.contacto = QStringLiteral("Porteiro");
        }
        // The writer is switched only for the save, then set back to 01 so the deletions run as
        // the user holding the rights.
        session().userCode = QString::fromLatin1(c.writer);
        const records::Result saved = OccurrenceRecord::save(session(), Mode::Insert, f);
        session().userCode = QStringLiteral("01");
        ASSERT_TRUE(saved.isDone()) << c.name;
        EXPECT_TRUE(c.deletion().isDone()) << c.name;
        const OccurrenceForm shown = *OccurrenceRecord::read(db(), saved.key.toLongLong());
        EXPECT_EQ(shown.reporter, c.reporter) << c.name;
        EXPECT_EQ(shown.contacto, QString::fromUtf8(c.contacto)) << c.name;
        // A reporter's key is zero exactly when the name shown is empty, and the stored row
        // follows the same rule.
        EXPECT_EQ(shown.codContacto == 0, shown.contacto.isEmpty()) << c.name;
        EXPECT_EQ(shown.loadWarning, c.warning) << c.name;
        EXPECT_EQ(shown.utilizador, QString::fromUtf8(c.utilizador)) << c.name;
        const db::Row stored = row(saved.key);
        EXPECT_EQ(stored.integer(u"CodContacto") == 0, shown.contacto.isEmpty()) << c.name;
        // A deleted writer leaves a blank user code in the row and an empty writer name when the
        // record is read.
        EXPECT_EQ(stored.text(u"CodUtilizador").trimmed().isEmpty(), shown.utilizador.isEmpty()) << c.name;
    }
}

// Occurrences 7 and 17 get conclusion dates 28 - i days into February: 21-02-2025 for 7 and
// 11-02-2025 for 17.
TEST_P(OccurrenceRecordTest, TheListFiltersByBoundValuesAndOrdersTheOpenOnesFirst)
{
    // Occurrences 1 to 20, the 7th and 17th concluded.
    for (int i = 1; i <= 20; ++i) {
        OccurrenceForm f = occurrence();
        f.dataOcorrencia = formats::dataMascara(QDate(2025, 1, i));
        if (i == 7 || i == 17) {
            f.fornecedor = QStringLiteral("Canos Lda");
            f.dataComunicacao = f.dataFim = formats::dataMascara(QDate(2025, 2, 28 - i));
            f.horaComunicacao = QStringLiteral("10:00");
        }
        ASSERT_TRUE(OccurrenceRecord::save(session(), Mode::Insert, f).isDone());
    }
    const lists::Columns& table = occurrenceColumns();
    // Runs the list query for one filter, optionally keeping only open occurrences, in the order
    // of the given column (-1 for the default). A refused filter becomes the single item "refused
    // N", so refusals and results compare as lists.
    const auto numbers = [&](const lists::Filter& filter, bool active, int column = -1) {
        const OccurrenceQuery q = occurrenceQuery(db().dialect(), filter, active);
        QStringList out;
        if (!q.query)
            return QStringList{QStringLiteral("refused %1").arg(q.refusal)};
        for (const db::Row& r : lists::readAll(db(), *q.query, table.order(column)))
            out << r.text(u"idOcorrencia");
        return out;
    };
    using C = lists::Condition;
    const int numero = int(OccurrenceListField::Numero), data = int(OccurrenceListField::DataRegisto);
    // Numbers containing "7" are 7 and 17, both concluded, so the active list is empty. Numbers
    // containing "1" are 1 and 10 to 19, eleven in all; dropping concluded 17 leaves 10.
    EXPECT_EQ(numbers({numero, C::Parte, QStringLiteral("7")}, false), (QStringList{"7", "17"}));
    EXPECT_EQ(numbers({numero, C::Parte, QStringLiteral("7")}, true), QStringList());
    EXPECT_EQ(numbers({numero, C::Parte, QStringLiteral("1")}, true).size(), 10);
    // The bound value is trimmed, and text that is not a number, including "1 OR 1=1", is refused
    // rather than put into the query.
    EXPECT_EQ(numbers({numero, C::GreaterOrEqual, QStringLiteral(" 18 ")}, false), (QStringList{"18", "19", "20"}));
    EXPECT_EQ(numbers({numero, C::Equal, QStringLiteral("abc")}, false),
              QStringList{QStringLiteral("refused %1").arg(txt::ValorInvalido)});
    EXPECT_EQ(numbers({numero, C::Equal, QStringLiteral("1 OR 1=1")}, false),
              QStringList{QStringLiteral("refused %1").arg(txt::ValorInvalido)});
    // Dates before 03-01-2025 are days 1 and 2. A part filter "20-01" matches only 20 January, and
    // the type filter ignores case, giving 20 minus the two concluded occurrences, 18.
    EXPECT_EQ(numbers({data, C::Less, QStringLiteral("03-01-2025")}, false), (QStringList{"1", "2"}));
    EXPECT_EQ(numbers({data, C::Equal, QStringLiteral("32-01-2025")}, false),
              QStringList{QStringLiteral("refused %1").arg(txt::DataInvalida)});
    EXPECT_EQ(numbers({data, C::Parte, QStringLiteral("20-01")}, false), QStringList{"20"});
    EXPECT_EQ(numbers({int(OccurrenceListField::Ocorrencia), C::Equal, QStringLiteral("fuga de água")}, true).size(), 18);

    // The conclusion's label: the open ones first, then by conclusion date.
    const QStringList byConclusion = numbers({}, false, 8);
    ASSERT_EQ(byConclusion.size(), 20);
    // The last two are 17 (ended 11 February) and then 7 (ended 21 February), so the earlier
    // conclusion date comes first.
    EXPECT_EQ(byConclusion.mid(18), (QStringList{"17", "7"}));
    EXPECT_EQ(byConclusion.front(), QStringLiteral("1"));
    // No label bold: the registration order.
    EXPECT_EQ(numbers({}, true).front(), QStringLiteral("1"));
}

// Each equipment row has one column per month, and a 1 ticks that month. PLANO ticks February and
// November; SEM ticks none.
TEST_P(OccurrenceRecordTest, OnlyAConcludedOccurrenceWithAMaintenancePlanProposesATask)
{
    const auto item = [this](const char* code, std::initializer_list<const char*> months) {
        test::RowBuilder row(QStringLiteral("TEquipamento"));
        row.set(QStringLiteral("CodEquipamento"), code).set(QStringLiteral("CodCondominio"), "0031").set(QStringLiteral("Descricao"), code);
        for (const char* m : months)
            row.set(QString::fromLatin1(m), 1);
        row.insert(db());
    };
    item("PLANO", {"Fevereiro", "Novembro"});
    item("SEM", {});
    struct Case {
        const char* name;
        const char* equipment;
        const char* registered;
        bool concluded;
        QDate expected;
    };
    // From 31-08-2025 the next ticked month is November, so the date is 30 November. From
    // 30-12-2025 the next is February 2026, so the date is 28 February. Each expected date is the
    // last day of that month. An open occurrence, no ticked month or no equipment gives no date.
    const Case cases[] = {
        {"next month ticked", "PLANO", "31-08-2025", true, QDate(2025, 11, 30)},
        {"next year's first", "PLANO", "30-12-2025", true, QDate(2026, 2, 28)},
        {"not concluded", "PLANO", "31-08-2025", false, QDate()},
        {"no month ticked", "SEM", "31-08-2025", true, QDate()},
        {"no equipment", "", "31-08-2025", true, QDate()},
    };
    for (const Case& c : cases) {
        OccurrenceForm f = occurrence();
        f.equipamento = QString::fromLatin1(c.equipment);
        f.dataOcorrencia = QString::fromLatin1(c.registered);
        if (c.concluded) {
            f.fornecedor = QStringLiteral("Canos Lda");
            f.dataComunicacao = f.dataFim = QStringLiteral("01-01-2026");
            f.horaComunicacao = QStringLiteral("10:00");
        }
        const records::Result saved = OccurrenceRecord::save(session(), Mode::Insert, f);
        ASSERT_TRUE(saved.isDone()) << c.name;
        // An empty optional maps to a null QDate, which is what the cases without a proposal
        // expect.
        EXPECT_EQ(OccurrenceRecord::maintenanceDate(db(), saved.key.toLongLong(), QDate(2025, 6, 1)).value_or(QDate()),
                  c.expected)
            << c.name;
    }
}

// Instantiates the TEST_P tests of this fixture; without it gtest runs none of them.
LUMIRO_BOTH_ENGINES(OccurrenceRecordTest);
