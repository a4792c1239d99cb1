// Payers on both engines: the list's fields, the record's checks, save and
// deletion, a payer's fractions, the birthday task and the proposed address.
#include "condominiums/CondominiumFixtures.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "entities/Payers.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using entities::PayerField;
using entities::PayerForm;
using entities::PayerList;
using entities::PayerRecord;
using records::Mode;

namespace {

// Builds payers through PayerRecord::save in insert mode, so each row a test uses has passed the
// record's own checks and conversions.
class PayersTest : public test::EngineTest {
protected:
    std::int64_t add(const QString& name, const QString& nif = {})
    {
        PayerForm f = PayerRecord::blank();
        f.nome = name;
        f.nContribuinte = nif;
        // Starts from PayerRecord::blank() so every other box holds its empty mask. A refused save
        // fails the test with the name in the message.
        const records::Result r = PayerRecord::save(session(), Mode::Insert, f);
        EXPECT_TRUE(r.isDone()) << name.toStdString();
        return r.key.toLongLong();
    }
    // Reads the stored row and converts it the way the record screen shows it. read's result is
    // dereferenced, so the key must exist.
    PayerForm form(std::int64_t key) { return PayerRecord::show(db(), *PayerRecord::read(db(), key)); }
    // The row as stored, used to check what a save wrote. Shown masks differ: NConta is stored
    // "0012345" but shown "0012345_____".
    db::Row row(std::int64_t key) { return *PayerRecord::read(db(), key); }
    void fraction(const QString& condominium, const QString& code, std::int64_t owner, std::int64_t tenant = 0)
    {
        // Codes are passed padded with leading spaces, as "   1", while the name uses the trimmed
        // code, giving "Fracção 1".
        test::addFraction(db(), condominium,
                          {.codigo = code,
                           .nome = QStringLiteral("Fracção ") + code.trimmed(),
                           .proprietario = owner,
                           .inquilino = tenant});
    }
    // The payer list's names for a filter, by name.
    QStringList listed(std::optional<PayerList::Field> field, lists::Condition c, const QString& v)
    {
        // An empty field turns into no field index, which lists every payer. Only the name column
        // is kept.
        return names(PayerList::table().rows(
            db(), PayerList::query({field ? std::optional(int(*field)) : std::nullopt, c, v}), 1));
    }
    static QStringList names(const std::vector<QStringList>& rows)
    {
        QStringList out;
        // Column 1 of each listed row is the payer's name. The rows keep the order the list
        // returned them in.
        for (const QStringList& r : rows)
            out << r.at(1);
        return out;
    }
};

} // namespace

TEST_P(PayersTest, TheCondominiumFieldListsEachOwnerOnceAndTheEmailFieldTestsTheThreeAddresses)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"));
    test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Mar"));
    const std::int64_t ana = add(QStringLiteral("Ana"));
    const std::int64_t rui = add(QStringLiteral("Rui"));
    const std::int64_t eva = add(QStringLiteral("Eva"));
    // Ana owns two fractions in A1 and Rui is only a tenant there. Eva owns the one in B2, where
    // Ana is the tenant.
    fraction(QStringLiteral("A1"), QStringLiteral("   1"), ana, rui);
    fraction(QStringLiteral("A1"), QStringLiteral("   2"), ana);
    fraction(QStringLiteral("B2"), QStringLiteral("   1"), eva, ana);
    const auto byCondominium = [&](lists::Condition c, const QString& v) {
        return listed(PayerList::Field::Condominio, c, v);
    };
    // Owners of a fraction there, once; tenants never.
    EXPECT_EQ(byCondominium(lists::Condition::Equal, QStringLiteral("A1")), QStringList{"Ana"});
    EXPECT_EQ(byCondominium(lists::Condition::Equal, QStringLiteral("B2")), QStringList{"Eva"});
    // An empty "Parte" value matches every owner of any fraction: Ana and Eva, listed once each.
    // Rui, only a tenant, is left out.
    EXPECT_EQ(byCondominium(lists::Condition::Parte, QString()), (QStringList{"Ana", "Eva"}));

    db().exec(QStringLiteral("UPDATE TPagador SET Email = 'ana@x.pt', Email1 = 'geral@ana.pt' WHERE CodPagador = ?"), {ana});
    // Rui's only address is Email2, in capitals. Its appearing under "Comeca" "geral" shows the
    // test ignores case and reads the third address.
    db().exec(QStringLiteral("UPDATE TPagador SET Email2 = 'GERAL@rui.pt' WHERE CodPagador = ?"), {rui});
    db().exec(QStringLiteral("UPDATE TPagador SET Email = 'eva@geral.pt' WHERE CodPagador = ?"), {eva});
    EXPECT_EQ(listed(PayerList::Field::Email, lists::Condition::Comeca, QStringLiteral("geral")),
              (QStringList{"Ana", "Rui"}));
    EXPECT_EQ(listed(PayerList::Field::Email, lists::Condition::Parte, QStringLiteral("geral")),
              (QStringList{"Ana", "Eva", "Rui"}));
    // No field: every payer, by the bold label.
    EXPECT_EQ(listed(std::nullopt, lists::Condition::Parte, QString()),
              (QStringList{"Ana", "Eva", "Rui"}));
}

TEST_P(PayersTest, PaymentFormsExchangeMultibancoAndDirectDebit)
{
    const int positions[] = {0, 1, 2, 3, 4, 5, 6, -1};
    // The stored code equals the form position except for positions 3 and 4, which are stored
    // swapped as "4" and "3". Reading back swaps them again.
    const char* codes[] = {"0", "1", "2", "4", "3", "5", "6", "-1"};
    const std::int64_t ana = add(QStringLiteral("Ana"));
    for (int i = 0; i < 8; ++i) {
        PayerForm f = form(ana);
        f.pagamento = positions[i];
        ASSERT_TRUE(PayerRecord::save(session(), Mode::Alter, f).isDone());
        EXPECT_EQ(row(ana).text(u"Referencia"), QString::fromLatin1(codes[i]));
        // Reading the row back must give the same position that was saved, so the mapping is
        // undone both ways.
        EXPECT_EQ(form(ana).pagamento, positions[i]);
    }
    // A payer stored without a code shows "Numerário".
    db().exec(QStringLiteral("UPDATE TPagador SET Referencia = NULL WHERE CodPagador = ?"), {ana});
    EXPECT_EQ(form(ana).pagamento, 0);
}

TEST_P(PayersTest, TheDocumentIsCheckedByItsKindAndStoredWithoutPlaceholders)
{
    const std::int64_t ana = add(QStringLiteral("Ana"));
    const struct {
        int kind;
        const char* box;
        int refusal;
        const char* stored;
    } cases[] = {
        {1, "__________", txt::NaoPreencheuONumeroDoBI, nullptr},
        {3, "______", txt::NaoPreencheuONumeroDoPassaporte, nullptr},
        {2, "1234567890-1-__A", txt::ONumeroDoCartaoDoCidadao, nullptr},
        {2, "12345_____-1-ZZ4", 0, "12345-1-ZZ4"},
        {1, "12345_____", 0, "12345"},
        {3, "P12345", 0, "P12345"},
    };
    for (const auto& c : cases) {
        PayerForm f = form(ana);
        f.tipoDoc = c.kind;
        f.biPagador = QString::fromLatin1(c.box);
        const records::Result r = PayerRecord::save(session(), Mode::Alter, f);
        if (c.refusal != 0) {
            EXPECT_EQ(r, records::Result::refused({c.refusal, PayerField::Documento})) << c.box;
            continue;
        }
        ASSERT_TRUE(r.isDone()) << c.box;
        EXPECT_EQ(row(ana).text(u"BIPagador"), QString::fromLatin1(c.stored));
        EXPECT_EQ(row(ana).integer(u"TipoDoc"), c.kind);
    }
    // A refused document wrote nothing; a short card number shows in its mask.
    EXPECT_EQ(form(ana).biPagador, QStringLiteral("P12345"));
    db().exec(QStringLiteral("UPDATE TPagador SET TipoDoc = 2, BIPagador = '12345-1-ZZ4' WHERE CodPagador = ?"), {ana});
    // The stored "12345-1-ZZ4" of kind 2 is shown with its first group padded back to ten
    // characters: "12345" plus five underscores.
    EXPECT_EQ(form(ana).biPagador, QStringLiteral("12345_____-1-ZZ4"));
}

TEST_P(PayersTest, TheSaveChecksInTheirOrder)
{
    // Rui is stored with the number "0", which later makes the "0" typed for a new payer a
    // duplicate.
    const std::int64_t ana = add(QStringLiteral("Ana"), QStringLiteral("123456789"));
    const std::int64_t rui = add(QStringLiteral("Rui"), QStringLiteral("0"));
    PayerForm f = PayerRecord::blank();
    f.nome = QStringLiteral("  ");
    // Each step clears the cause of the previous refusal, so the expectations follow the checks'
    // order: name, duplicate name, emails, tax number, birth date, NIB.
    EXPECT_EQ(PayerRecord::validate(db(), Mode::Insert, f, 0), records::Refusal(txt::NomeEDePreenchimentoObrigatorio, PayerField::Nome));
    f.nome = QStringLiteral(" ANA ");
    // Trimmed and compared without regard to case, " ANA " matches the existing "Ana".
    EXPECT_EQ(PayerRecord::validate(db(), Mode::Insert, f, 0), records::Refusal(txt::NomeJaExistenteNaoEPermitido, PayerField::Nome));
    f.nome = QStringLiteral("Eva");
    f.email = QStringLiteral("eva@x.pt");
    f.email1 = QStringLiteral("eva@semponto");
    const records::Refusal email = PayerRecord::validate(db(), Mode::Insert, f, 0);
    // The message numbers the addresses from 1, so the second box, Email1, is "(2)", and the focus
    // goes there.
    EXPECT_EQ(email.message, QStringLiteral("Endereço de email (2) inválido."));
    EXPECT_TRUE(email.focuses(PayerField::Email1));
    f.email1.clear();
    f.email = QStringLiteral(" ");
    f.email2 = QStringLiteral("eva@x.pt");
    f.lmMaisEmail = true;
    // With the flag set, a filled Email2 does not help: the first address, here only a space, must
    // be filled.
    EXPECT_EQ(PayerRecord::validate(db(), Mode::Insert, f, 0), records::Refusal(txt::AoEnviarOsAvisosDeCobranca, PayerField::Email));
    f.lmMaisEmail = false;

    // Another payer's number: the number between the two texts.
    f.nContribuinte = QStringLiteral(" 123456789 ");
    EXPECT_EQ(PayerRecord::validate(db(), Mode::Insert, f, 0).message,
              QStringLiteral("Já existe o número de contribuinte 123456789 para outro pagador. Por favor altere."));
    PayerForm own = form(ana);
    // Altering a payer with the number it already holds is not a duplicate, so the refusal is
    // empty.
    EXPECT_FALSE(PayerRecord::validate(db(), Mode::Alter, own, 0));
    PayerForm other = form(rui);
    other.nContribuinte = QStringLiteral("123456789");
    EXPECT_TRUE(PayerRecord::validate(db(), Mode::Alter, other, 0).focuses(PayerField::Contribuinte));
    // Altering leaves out numbers that read as no positive number; a new
    // payer is refused them all the same.
    own.nContribuinte = QStringLiteral("0");
    EXPECT_FALSE(PayerRecord::validate(db(), Mode::Alter, own, 0));
    f.nContribuinte = QStringLiteral("0");
    EXPECT_TRUE(PayerRecord::validate(db(), Mode::Insert, f, 0).focuses(PayerField::Contribuinte));
    f.nContribuinte.clear();
    f.dtNascimento = QStringLiteral("31-02-1980");
    EXPECT_EQ(PayerRecord::validate(db(), Mode::Insert, f, 0), records::Refusal(txt::DataInvalida, PayerField::DtNascimento));
    // The all-placeholder date mask counts as no date, which lets the check reach the NIB.
    f.dtNascimento = QStringLiteral("__-__-____");
    // A NIB that is too short is refused, and the focus goes to the Nib box.
    f.nib = QStringLiteral("0035 12");
    EXPECT_EQ(PayerRecord::validate(db(), Mode::Insert, f, 0), records::Refusal(txt::OConteudoDoCampoDeveSer, PayerField::Nib));
}

TEST_P(PayersTest, ASaveWritesTheBoxesAsStoredAndKeepsTypeAndProxyByKey)
{
    const std::int64_t tipo = test::RowBuilder(QStringLiteral("TTipo")).set(QStringLiteral("Descricao"), "Senhorio").insert(db(), QStringLiteral("CodTipo"));
    const auto proxy = [&](const QString& name) {
        return test::RowBuilder(QStringLiteral("TProcurador")).set(QStringLiteral("Nome"), name).insert(db(), QStringLiteral("CodProcurador"));
    };
    proxy(QStringLiteral("Silva"));
    // Two proxies share the name "Silva". The save must keep the key given in the form, here the
    // second one, rather than look the name up.
    const std::int64_t second = proxy(QStringLiteral("Silva"));
    PayerForm f = PayerRecord::blank();
    f.nome = QStringLiteral("  Ana Lima ");
    f.codTipo = tipo;
    f.tipo = QStringLiteral("Senhorio");
    f.codProcurador = second;
    f.procurador = QStringLiteral("Silva");
    f.nContribuinteConjuge = QStringLiteral(" ");
    f.biConjuge = QStringLiteral("12345_____");
    f.nConta = QStringLiteral("0012345_____");
    f.conjuge = QStringLiteral(" Rui ");
    f.dtNascimento = QStringLiteral("02-01-1980");
    const std::int64_t ana = PayerRecord::save(session(), Mode::Insert, f).key.toLongLong();
    const db::Row r = row(ana);
    EXPECT_EQ(r.text(u"Nome"), QStringLiteral("Ana Lima"));
    EXPECT_EQ(r.integer(u"CodTipo"), tipo);
    EXPECT_EQ(r.integer(u"CodProcurador"), second);
    EXPECT_EQ(r.text(u"NContribuinteConjuge"), QStringLiteral(" "));
    // Trailing underscores from the BI and account masks are removed before storing: "12345_____"
    // becomes "12345".
    EXPECT_EQ(r.text(u"BIConjuge"), QStringLiteral("12345"));
    EXPECT_EQ(r.text(u"NConta"), QStringLiteral("0012345"));
    EXPECT_EQ(r.text(u"Conjuge"), QStringLiteral(" Rui "));
    // The box is read day first: "02-01-1980" is 2 January 1980.
    EXPECT_EQ(r.date(u"DtNascimento"), QDate(1980, 1, 2));
    const PayerForm shown = form(ana);
    // The stored single space is shown as an empty box, while NConta gets its mask back.
    EXPECT_EQ(shown.nContribuinteConjuge, QString());
    EXPECT_EQ(shown.nConta, QStringLiteral("0012345_____"));
    EXPECT_EQ(shown.procurador, QStringLiteral("Silva"));
    EXPECT_EQ(shown.codProcurador, second);
    // The data sheet: the row's values, coded ones as texts.
    const report::Values sheet = PayerRecord::sheetValues(db(), ana, 0);
    EXPECT_EQ(sheet.text(QStringLiteral("Nome")), QStringLiteral("Ana Lima"));
    // The sheet shows the type's description, looked up from CodTipo, rather than the code.
    EXPECT_EQ(sheet.text(QStringLiteral("Tipo")), QStringLiteral("Senhorio"));
    EXPECT_EQ(sheet.text(QStringLiteral("DtNascimento")), QStringLiteral("02-01-1980"));
    // A type typed by its name is found; one that names nothing is none.
    PayerForm typed = shown;
    typed.codTipo = 0;
    // With no key, the typed name is matched without regard to case: "senhorio" finds the
    // "Senhorio" row. "Ninguém" matches no proxy and is stored as 0.
    typed.tipo = QStringLiteral("senhorio");
    typed.codProcurador = 0;
    typed.procurador = QStringLiteral("Ninguém");
    ASSERT_TRUE(PayerRecord::save(session(), Mode::Alter, typed).isDone());
    EXPECT_EQ(row(ana).integer(u"CodTipo"), tipo);
    EXPECT_EQ(row(ana).integer(u"CodProcurador"), 0);
    // Renaming asks; changing only the letter case does not.
    PayerForm renamed = form(ana);
    renamed.nome = QStringLiteral("ANA LIMA");
    // Only a change beyond letter case counts as renaming, and an insert never renames.
    EXPECT_FALSE(PayerRecord::renames(Mode::Alter, renamed));
    renamed.nome = QStringLiteral("Rui Lima");
    EXPECT_TRUE(PayerRecord::renames(Mode::Alter, renamed));
    EXPECT_FALSE(PayerRecord::renames(Mode::Insert, renamed));
}

TEST_P(PayersTest, ADeletionIsRefusedByWhatNamesThePayerInOrder)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"));
    const std::int64_t ana = add(QStringLiteral("Ana"));
    const auto refusal = [&] { return PayerRecord::remove(session(), ana).refusal.textId; };
    fraction(QStringLiteral("A1"), QStringLiteral("   1"), add(QStringLiteral("Dono")), ana);
    // Ana is a tenant here, which is enough to refuse the deletion.
    EXPECT_EQ(refusal(), txt::ExistemFraccoesComEstePagadorAssociado);
    test::RowBuilder(QStringLiteral("TCredito")).set(QStringLiteral("CodPagador"), ana).insert(db(), QStringLiteral("CodCredito"));
    // Each reference added takes over the refusal while the earlier ones remain. So credits are
    // checked before fractions, receipts before credits and notices before receipts.
    EXPECT_EQ(refusal(), txt::ExistemCreditosComEstePagadorAssociado);
    test::addReceipt(db(), QString(), {.pagador = ana});
    EXPECT_EQ(refusal(), txt::ExistemRecibosComEstePagadorAssociado);
    test::addNotice(db(), QString(), {.fraccao = "   1", .pagador = ana});
    EXPECT_EQ(refusal(), txt::ExistemAvisosComEstePagadorAssociado);
    // The text for the refusal with 0 as its second argument adds a second line saying the record
    // cannot be deleted.
    EXPECT_EQ(records::deletionRefusalText(txt::ExistemFraccoesComEstePagadorAssociado, 0),
              QStringLiteral("Existem fracções com este pagador associado!\n Não pode ser eliminada!"));

    // A notice without a fraction and an authorisation keep a payer too.
    const std::int64_t eva = add(QStringLiteral("Eva"));
    test::RowBuilder(QStringLiteral("TAdcsPagadores")).set(QStringLiteral("IdEntidade"), eva).set(QStringLiteral("CodCondominio"), "A1").insert(db());
    EXPECT_EQ(PayerRecord::remove(session(), eva).refusal.textId, txt::ExistemAutorizacoesDeDebitoDirectoCom);
    test::addNotice(db(), QString(), {.fraccao = db::Value(), .pagador = eva});
    // The notice has no fraction, yet it still refuses, and it is reported before the
    // authorisation.
    EXPECT_EQ(PayerRecord::remove(session(), eva).refusal.textId, txt::ExistemAvisosComEstePagadorAssociado);

    // An occurrence he reported only names him: his deletion leaves it
    // without a reporter; one a contact of the same code reported keeps its.
    const std::int64_t rui = add(QStringLiteral("Rui"));
    const auto occurrence = [&](const char* reporter) {
        return test::RowBuilder(QStringLiteral("TOcorrencia"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("A1"))
            .set(QStringLiteral("CodContacto"), rui)
            .set(QStringLiteral("TipoContacto"), QString::fromLatin1(reporter))
            .insert(db(), QStringLiteral("idOcorrencia"));
    };
    // Both rows name Rui's key and differ only in TipoContacto. Only the first is cleared when he
    // is deleted.
    const std::int64_t reported = occurrence("c");
    const std::int64_t byContact = occurrence("O");
    EXPECT_TRUE(PayerRecord::remove(session(), rui).isDone());
    const auto reporterOf = [&](std::int64_t id) {
        return db().scalar(QStringLiteral("SELECT CodContacto FROM TOcorrencia WHERE idOcorrencia = ?"), {id}).toInt();
    };
    EXPECT_EQ(reporterOf(reported), 0);
    EXPECT_EQ(reporterOf(byContact), rui);
    // Deleting a key that is already gone reports the payer as missing rather than done.
    EXPECT_EQ(PayerRecord::remove(session(), rui), records::Result::missing(txt::PagadorInexistente));
}

TEST_P(PayersTest, APayersFractionsGroupedByCondominium)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"));
    test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Mar"));
    const std::int64_t ana = add(QStringLiteral("Ana"));
    const std::int64_t rui = add(QStringLiteral("Rui"));
    fraction(QStringLiteral("A1"), QStringLiteral("   2"), ana);
    fraction(QStringLiteral("A1"), QStringLiteral("   1"), ana);
    fraction(QStringLiteral("B2"), QStringLiteral("   1"), rui, ana);
    fraction(QStringLiteral("B2"), QStringLiteral("   2"), rui, rui);
    using Line = entities::PayerFractionLine;
    // Lines are ordered by condominium, then by code, whatever order the fractions were added in.
    // The condominium label is given only on a group's first line, codes are shown trimmed, and
    // owner lines are "P" and tenant lines "I".
    EXPECT_EQ(entities::payerFractions(db(), ana),
              (std::vector<Line>{{"A1 - Jardins", "1 - Fracção 1", "P"}, {"", "2 - Fracção 2", "P"},
                                 {"B2 - Mar", "1 - Fracção 1", "I"}}));
    EXPECT_EQ(entities::payerFractions(db(), rui),
              (std::vector<Line>{{"B2 - Mar", "1 - Fracção 1", "P"}, {"", "2 - Fracção 2", "P"}, {"", "2 - Fracção 2", "I"}}));
    // Key 0 names no payer and gives no lines.
    EXPECT_TRUE(entities::payerFractions(db(), 0).empty());
}

TEST_P(PayersTest, TheBirthdayTaskAndTheProposedAddress)
{
    const auto date = [](const char* box, QDate today) {
        const auto t = PayerRecord::birthday(QString::fromLatin1(box), QStringLiteral("Ana"), today, 0);
        return t ? t->date : QDate();
    };
    // The birthday has already passed on 10 January 2025, so the task falls on the next one, 2
    // January 2026. On the day itself it is today.
    EXPECT_EQ(date("02-01-1980", QDate(2025, 1, 10)), QDate(2026, 1, 2));
    EXPECT_EQ(date("02-01-1980", QDate(2025, 1, 2)), QDate(2025, 1, 2));
    // In a year without 29 February the task falls on 28 February.
    EXPECT_EQ(date("29-02-1980", QDate(2025, 1, 2)), QDate(2025, 2, 28));
    EXPECT_FALSE(PayerRecord::birthday(QStringLiteral("__-__-____"), {}, QDate(2025, 1, 2), 0));
    const auto task = PayerRecord::birthday(QStringLiteral("02-01-1980"), QStringLiteral("Ana"), QDate(2025, 1, 2), 0);
    EXPECT_EQ(task->notes, QStringLiteral("aniversário de Ana"));
    EXPECT_EQ(task->cycle, 6);

    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"));
    const std::int64_t bloco = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco A"));
    const std::int64_t torre = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Torre"));
    // A zone without an address proposes nothing.
    EXPECT_FALSE(PayerRecord::proposedAddress(db(), QStringLiteral("A1"), bloco, {}, QStringLiteral("3º Esq")));
    db().exec(QStringLiteral("UPDATE TZona SET Morada = ? WHERE CodZona = ?"),
              {QStringLiteral("Rua do Sol, 5\n1000-001 Lisboa"), bloco});
    db().exec(QStringLiteral("UPDATE TZona SET Morada = 'Praça Nova, 1' WHERE CodZona = ?"), {torre});
    // The fraction's text is joined to the first line of the zone's address with a space, and the
    // lines after it are kept.
    EXPECT_EQ(PayerRecord::proposedAddress(db(), QStringLiteral("A1"), bloco, {}, QStringLiteral("3º Esq")),
              QStringLiteral("Rua do Sol, 5 3º Esq\n1000-001 Lisboa"));
    // With no zone key, the zone is found by its name without regard to case. Its one-line address
    // gets the text after " - ".
    EXPECT_EQ(PayerRecord::proposedAddress(db(), QStringLiteral("A1"), 0, QStringLiteral("torre"), QStringLiteral("Loja")),
              QStringLiteral("Praça Nova, 1 - Loja"));
}

LUMIRO_BOTH_ENGINES(PayersTest);
