// The three type registers of occurrences and equipment on both engines:
// the stored description, the duplicate and blank refusals, and deletions
// refused while a row names the type, each with its register's wording.
#include "core/LookupRecord.h"
#include "core/TextIds.h"
#include "occurrences/Types.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;
using records::LookupRecord;
using records::Mode;

namespace {

class TypesTest : public test::EngineTest {};

} // namespace

TEST_P(TypesTest, EachRegisterKeepsItsDescriptionsAndTheTypesInUse)
{
    // lookup is the register under test. user and column name the table and column of a row that
    // refers to a type. refusal is the full warning expected on a refused deletion. checkedOnLeave
    // is the expected checksNameOnLeave flag.
    struct Case {
        const records::Lookup& lookup;
        const char* user;    // the table whose row names the type
        const char* column;
        const char* refusal; // the warning of the refused deletion
        bool checkedOnLeave;
    };
    // The three warnings differ: the occurrence-type one ends at "eliminada!", while the other two
    // end in an extra " !".
    const Case cases[] = {
        {tiposOcorrencia(), "TOcorrencia", "idTipoOcorrencia",
         "Existem ocorrências com este tipo associado!\n Não pode ser eliminada!", true},
        {tiposIntervencao(), "TOcorrencia", "idTipoIntervencao",
         "Existem ocorrências com este tipo associado!\n Não pode ser eliminada! !", false},
        {tiposEquipamento(), "TEquipamento", "idTipoEquipamento",
         "Existem equipamentos com este tipo associado!\n Não pode ser eliminada! !", true},
    };
    for (const Case& c : cases) {
        const records::Lookup& l = c.lookup;
        SCOPED_TRACE(l.table.toStdString());
        EXPECT_EQ(l.checksNameOnLeave, c.checkedOnLeave);
        EXPECT_FALSE(l.asksConfirmations);
        // The blanks around the description are dropped, so " Fuga de gás " is stored as "Fuga de
        // gás".
        const records::Result saved = LookupRecord::save(session(), l, Mode::Insert, 0, QStringLiteral(" Fuga de gás "));
        ASSERT_TRUE(saved.isDone());
        const std::int64_t used = saved.key.toLongLong();
        EXPECT_EQ(LookupRecord::read(db(), l, used)->text(u"Descricao"), QStringLiteral("Fuga de gás"));
        const records::Refusal repeated{txt::DescricaoJaExistenteNaoEPermitido_10701, records::LookupField::Nome};
        // The duplicate check ignores case, accented letters included: "FUGA DE GÁS" matches the
        // stored "Fuga de gás". validate and save refuse it with the same refusal.
        EXPECT_EQ(LookupRecord::validate(db(), l, QStringLiteral("FUGA DE GÁS"), 0), repeated);
        EXPECT_EQ(LookupRecord::save(session(), l, Mode::Insert, 0, QStringLiteral("FUGA DE GÁS")),
                  records::Result::refused(repeated));
        EXPECT_EQ(LookupRecord::validate(db(), l, QStringLiteral("  "), 0),
                  records::Refusal(txt::DescricaoEDePreenchimentoObrigatorio, records::LookupField::Nome));
        // A second type that no row refers to, so it can be deleted.
        const std::int64_t free = LookupRecord::save(session(), l, Mode::Insert, 0, QStringLiteral("Inundação")).key.toLongLong();

        // The second letter of the table name picks the code column: 'E' for TEquipamento gives
        // CodEquipamento, anything else gives CodCondominio. Both are filled with "EQ1".
        test::RowBuilder(QString::fromLatin1(c.user))
            .set(QString::fromLatin1(c.column), used)
            .set(QString::fromLatin1(c.user[1] == 'E' ? "CodEquipamento" : "CodCondominio"), "EQ1")
            .insert(db());
        const records::Result refused = LookupRecord::remove(session(), l, used);
        ASSERT_EQ(refused.outcome, records::Result::Outcome::Refused);
        // deletionText builds the register's own warning from the refusal's text id.
        EXPECT_EQ(LookupRecord::deletionText(l, refused.refusal.textId, 0), QString::fromUtf8(c.refusal));
        EXPECT_TRUE(LookupRecord::read(db(), l, used));

        EXPECT_TRUE(LookupRecord::remove(session(), l, free).isDone());
        // Deleting the same type again reports it as missing with TipoInexistente.
        EXPECT_EQ(LookupRecord::remove(session(), l, free), records::Result::missing(txt::TipoInexistente));
        // "Parte" with an empty value lists every type.
        EXPECT_EQ(LookupRecord::rows(db(), l, true, lists::Condition::Parte, QString()).size(), 1u);
    }
}

// User "07" may consult and alter equipment types but not insert them, so the save is refused for
// lack of permission. The user has no rights row for occurrence types at all, and that save is
// refused with RegistoInexistente. Neither save writes a row.
TEST_P(TypesTest, AWriteNeedsTheRightOnTheRegistersKey)
{
    test::addUser(db(), QStringLiteral("07"), QStringLiteral("Leitor"), 1);
    test::setRights(db(), QStringLiteral("07"), QStringLiteral("TipoEquipamento"), 1, 1, 0, 0);
    session().userCode = QStringLiteral("07");
    EXPECT_EQ(LookupRecord::save(session(), tiposEquipamento(), Mode::Insert, 0, QStringLiteral("Elevador")),
              records::Result::refused(records::Refusal(txt::OUtilizadorNaoTemPermissaoPara_11555)));
    EXPECT_EQ(LookupRecord::save(session(), tiposOcorrencia(), Mode::Insert, 0, QStringLiteral("Elevador")),
              records::Result::refused(records::Refusal(txt::RegistoInexistente)));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TTipoEquipamento")).toInt(), 0);
}

LUMIRO_BOTH_ENGINES(TypesTest);
