// The printed entity lists (reports 73 to 76) and the entities file for mail
// merge, on both engines.
#include "entities/EntityPrinting.h"
#include "entities/Payers.h"
#include "entities/ThirdParties.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include "EntityFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lumiro;
using entities::EntityFilter;
using entities::EntityKind;
using entities::EntityPrintOptions;
using lists::Condition;

namespace {

// Fixture run on both engines. seed() loads the entity fixture into the database and keeps its
// keys in f_, so tests can name a row by key (f_.bruno below).
class EntityPrintingTest : public test::EngineTest {
protected:
    void seed() override { f_ = test::addEntityFixture(db()); }

    QStringList fileNames(EntityKind kind, const std::optional<EntityFilter>& filter)
    {
        QStringList out;
        for (const QStringList& r : entities::entitiesFileRecords(db(), kind, filter))
            out << r.value(1);
        return out;
    }
    // The options are, in order, the list's filter, the keys the list showed, and whether to group
    // by type.
    report::Values list(EntityKind kind, const EntityPrintOptions& options)
    {
        return entities::entityListValues(db(), kind, options);
    }
    // Reads one named text from each row. Used on the rows of a list ("linhas") and on its groups
    // ("grupos").
    static QStringList column(const std::vector<report::Values>& rows, const char* name)
    {
        QStringList out;
        for (const report::Values& r : rows)
            out << r.text(QString::fromLatin1(name));
        return out;
    }
    // Expects the values to hold a "linhas" list. For a grouped report it is applied to one group
    // at a time, not to the whole report.
    static QStringList names(const report::Values& v) { return column(*v.findList(QStringLiteral("linhas")), "Nome"); }

    test::EntityFixture f_;
};
LUMIRO_BOTH_ENGINES(EntityPrintingTest);

// The field is an index into the kind's list fields, such as PayerList::Field. The same number can
// therefore mean different columns for different kinds.
EntityFilter by(int field, Condition condition, const char* value)
{
    return {field, condition, QString::fromUtf8(value)};
}
// A filter with no field set (field is optional, as the message at 141 reads it). It selects every
// row of the list.
const EntityFilter kNoField{};

} // namespace

// Titles map to kinds whatever their case, and accented capitals count too ("CONDÓMINOS"). Payers
// and third parties each take two spellings. A title that names no kind, such as "Entidades",
// gives nullopt.
TEST(EntityKind, ListsNameTheirKindInEitherSpellingWhateverTheCase)
{
    struct Case {
        const char* name;
        std::optional<EntityKind> kind;
    } cases[] = {{"Condóminos", EntityKind::Payers},       {"CONDÓMINOS", EntityKind::Payers},
                 {"PAGADORES", EntityKind::Payers},        {"Terceiros", EntityKind::ThirdParties},
                 {"fornecedores", EntityKind::ThirdParties}, {"Procuradores", EntityKind::Proxies},
                 {"contactos", EntityKind::Contacts},      {"Entidades", std::nullopt}};
    // Streaming the name shows which spelling failed.
    for (const Case& c : cases)
        EXPECT_EQ(entities::entityKind(QString::fromUtf8(c.name)), c.kind) << c.name;
}

// Each record has ten texts, in the order of entitiesFileFields. Missing values are empty strings,
// never Null. Several phones or address lines are joined by "\n" inside one field.
TEST_P(EntityPrintingTest, TheFileTakesEachFieldFromItsRegisterAsText)
{
    // With kNoField, payers come by name, so Ana Sá comes before Bruno Costa.
    const auto payers = entities::entitiesFileRecords(db(), EntityKind::Payers, kNoField);
    ASSERT_EQ(payers.size(), 2u);
    // Ana's billing address holds only blanks: her address; no Null anywhere.
    EXPECT_EQ(payers[0], (QStringList{"Exm. Srª. Drª.", "Ana Sá", "123456789", "222 000 111\n912 345 678",
                                      "Rua das Flores, 10\n4000-100 Porto", "", "Prefere \"e-mail\"; sem cartas",
                                      "ana@exemplo.pt", "", "ana.sa@exemplo.pt"}));
    // A payer without a tax number or notes still fills all ten positions with empty strings.
    EXPECT_EQ(payers[1], (QStringList{"Exmº. Sr. Eng.", "Bruno Costa", "", "253 111 222", "Apartado 12\n4700-001 Braga",
                                      "", "", "bruno@exemplo.pt", "", ""}));
    // These are the header names that exportaEntidades writes as the file's first line.
    EXPECT_EQ(entities::entitiesFileFields(),
              (QStringList{"FormaTratamento", "Nome", "Contribuinte", "Telefone", "Morada", "MoradaFacturacao", "Obs",
                           "Email", "Email1", "Email2"}));

    // The salutation of each form of address, the contact's own phone
    // column, and no billing address for the other kinds.
    const auto salutations = [&](EntityKind kind) {
        // Each line is built from columns 1, 0, 3 and 4: name, salutation, phone and address.
        QStringList out;
        for (const QStringList& r : entities::entitiesFileRecords(db(), kind, std::nullopt))
            out << r.value(1) + QStringLiteral(": ") + r.value(0) + QStringLiteral(" | ") + r.value(3)
                       + QStringLiteral(" | ") + r.value(4);
        return out;
    };
    // Carla has no phone, which leaves an empty middle part. Duarte's form of address gives the
    // "(ª)" salutation that fits either sex.
    EXPECT_EQ(salutations(EntityKind::Proxies),
              (QStringList{"Carla Dias: Exmª. Sr. D. |  | Rua do Sol, 3", "Duarte Lima: Exm(ª). Sr(ª). | 939 000 111 | Praça Nova, 1"}));
    // A contact without a form of address has an empty salutation. Its two phone numbers are
    // joined by "\n".
    EXPECT_EQ(salutations(EntityKind::Contacts),
              (QStringList{"Águas do Porto:  | 226 000 000\n800 200 200 | ",
                           "Construtora Vale, SA: Exmº. Sr. Arq. | 225 555 000 | Estrada da Serra, 200"}));
    // "Exmº. Sr. " keeps its trailing blank, which is why two spaces come before the bar.
    EXPECT_EQ(salutations(EntityKind::ThirdParties),
              (QStringList{"Elevadores Norte:  | 229 999 000 | Zona Industrial, lote 4",
                           "Limpezas Brilho, Lda: Exmº. Sr.  | 220 123 456 | Rua do Comércio, 80"}));
}

TEST_P(EntityPrintingTest, FiltroTakesTheListsFilterAndTodosEveryRowInItsOrder)
{
    // The field numbers come from the list enums, so these cases follow the list's own columns.
    const int condominio = int(entities::PayerList::Field::Condominio);
    const int email = int(entities::PayerList::Field::Email);
    const int tipo = int(entities::ThirdPartyList::Field::Tipo);
    struct Case {
        EntityKind kind;
        std::optional<EntityFilter> filter;
        QStringList names;
    } cases[] = {
        // "Todos": payers by address, the others by name.
        {EntityKind::Payers, std::nullopt, {"Bruno Costa", "Ana Sá"}},
        {EntityKind::ThirdParties, std::nullopt, {"Elevadores Norte", "Limpezas Brilho, Lda"}},
        {EntityKind::Proxies, std::nullopt, {"Carla Dias", "Duarte Lima"}},
        {EntityKind::Contacts, std::nullopt, {"Águas do Porto", "Construtora Vale, SA"}},
        // "Filtro" without a field: every row of the list, by name, third
        // parties and proxies in the table's order.
        {EntityKind::Payers, kNoField, {"Ana Sá", "Bruno Costa"}},
        {EntityKind::ThirdParties, kNoField, {"Limpezas Brilho, Lda", "Elevadores Norte"}},
        {EntityKind::Proxies, kNoField, {"Duarte Lima", "Carla Dias"}},
        // The list's fields: the owner of three fractions once, no tenant;
        // any of the three addresses; a type; a value holding a quote.
        {EntityKind::Payers, by(condominio, Condition::Equal, "A1"), {"Ana Sá"}},
        {EntityKind::Payers, by(email, Condition::Comeca, "ana.sa"), {"Ana Sá"}},
        {EntityKind::Payers, by(0, Condition::Parte, "O'Neil"), {}},
        {EntityKind::ThirdParties, by(tipo, Condition::Equal, "fornecedor"), {"Limpezas Brilho, Lda"}},
        {EntityKind::ThirdParties, by(0, Condition::Parte, "e"), {"Elevadores Norte", "Limpezas Brilho, Lda"}},
        {EntityKind::Proxies, by(1, Condition::Equal, "234567890"), {"Carla Dias"}},
        {EntityKind::Contacts, by(2, Condition::Parte, "800"), {"Águas do Porto"}},
    };
    // The message gives the kind and the field, or -1 when there is no filter or the filter has no
    // field.
    for (const Case& c : cases)
        EXPECT_EQ(fileNames(c.kind, c.filter), c.names)
            << int(c.kind) << " field " << (c.filter && c.filter->field ? *c.filter->field : -1);

    // Field 3 is not one of the proxies' list fields. That throws std::invalid_argument, even with
    // an empty value.
    EXPECT_THROW(fileNames(EntityKind::Proxies, by(3, Condition::Parte, "")), std::invalid_argument);
}

TEST_P(EntityPrintingTest, TheFileIsTheHeaderAndOneRecordPerEntity)
{
    // The directory and the files in it are removed when the test ends.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Entidades.csv"));
    // A file already at the path is replaced, not appended to.
    test::writeTextFile(path, QStringLiteral("an older file"));
    ASSERT_EQ(entities::exportaEntidades(db(), EntityKind::Proxies, std::nullopt, path), csv::WriteResult::Written);
    // The expected bytes are a UTF-8 byte order mark, then ";"-separated fields each in double
    // quotes, with "\r\n" line ends and the header first.
    EXPECT_EQ(QString::fromUtf8(test::fileBytes(path)),
              QString::fromUtf8("\xEF\xBB\xBF"
                                "\"FormaTratamento\";\"Nome\";\"Contribuinte\";\"Telefone\";\"Morada\";"
                                "\"MoradaFacturacao\";\"Obs\";\"Email\";\"Email1\";\"Email2\"\r\n"
                                "\"Exmª. Sr. D.\";\"Carla Dias\";\"234567890\";\"\";\"Rua do Sol, 3\";\"\";"
                                "\"Procuradora de Ana Sá\";\"carla@exemplo.pt\";\"\";\"\"\r\n"
                                "\"Exm(ª). Sr(ª).\";\"Duarte Lima\";\"\";\"939 000 111\";\"Praça Nova, 1\";\"\";"
                                "\"\";\"\";\"\";\"\"\r\n"));

    // An empty selection still writes the header.
    ASSERT_EQ(entities::exportaEntidades(db(), EntityKind::Proxies, by(0, Condition::Equal, "Ninguém"), path),
              csv::WriteResult::Written);
    // "Ninguém" matches no name, so the only "\r\n" is the one ending the header.
    EXPECT_EQ(test::fileBytes(path).count("\r\n"), 1);
}

// Names, tax numbers and addresses: the file is its owner's only, new or
// replacing a file others could read, whatever the umask.
TEST_P(EntityPrintingTest, TheFileIsItsOwnersOnly)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Entidades.csv"));
    // Qt reports the User bits for the current user alongside the Owner bits, so the expected
    // value holds both.
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    // With mask 0, a new file would be readable and writable by all. With 022 it would still be
    // readable by group and others. In both cases the export must end owner-only.
    for (const mode_t mask : {mode_t(0), mode_t(022)}) {
        SCOPED_TRACE(mask);
        // The umask applies to the whole process. It is restored at 185, before any ASSERT,
        // because a failing ASSERT returns from the test and would leave the mask changed.
        const mode_t previous = ::umask(mask);
        // Removing the file makes the first export create it.
        QFile::remove(path);
        const csv::WriteResult made = entities::exportaEntidades(db(), EntityKind::Payers, std::nullopt, path);
        // shared.csv is widened to group and other reading each round, including the second round,
        // when it was left owner-only. The export must then narrow the permissions of a file it
        // replaces.
        test::writeTextFile(dir.filePath(QStringLiteral("shared.csv")), QStringLiteral("x"));
        QFile::setPermissions(dir.filePath(QStringLiteral("shared.csv")),
                              ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const csv::WriteResult replaced =
            entities::exportaEntidades(db(), EntityKind::Payers, std::nullopt, dir.filePath(QStringLiteral("shared.csv")));
        ::umask(previous);
        // Checked only after the umask is restored.
        ASSERT_EQ(made, csv::WriteResult::Written);
        ASSERT_EQ(replaced, csv::WriteResult::Written);
        EXPECT_EQ(QFile::permissions(path), ownerOnly);
        EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("shared.csv"))), ownerOnly);
    }
}

TEST_P(EntityPrintingTest, ThePrintedListsSelectGroupAndOrderTheirRows)
{
    // "Selecção" with the list's filter, "Todos" every row, by name.
    EXPECT_EQ(names(list(EntityKind::Payers, {by(0, Condition::Parte, "ana"), {}, false})), QStringList{"Ana Sá"});
    // Default options mean no filter, no keys and no grouping: every row, by name.
    const report::Values all = list(EntityKind::Payers, {});
    EXPECT_EQ(names(all), (QStringList{"Ana Sá", "Bruno Costa"}));
    // The count is given as text.
    EXPECT_EQ(all.text(QStringLiteral("contagem")), QStringLiteral("2"));
    const report::Values& ana = all.findList(QStringLiteral("linhas"))->at(0);
    // Ana's e-mails join into one "\n"-separated field. The empty middle address from the file is
    // dropped.
    EXPECT_EQ(ana.text(QStringLiteral("Email")), QStringLiteral("ana@exemplo.pt\nana.sa@exemplo.pt"));
    // In an ungrouped list, mostraTipo is set only for a row that has a type. Bruno has none.
    EXPECT_TRUE(ana.flag(QStringLiteral("mostraTipo")));
    EXPECT_FALSE(all.findList(QStringLiteral("linhas"))->at(1).flag(QStringLiteral("mostraTipo"))) << "no type";

    // By type: the types by name, the entities without one last.
    const report::Values grouped = list(EntityKind::ThirdParties, {std::nullopt, {}, true});
    EXPECT_TRUE(grouped.flag(QStringLiteral("agrupado")));
    const auto& groups = *grouped.findList(QStringLiteral("grupos"));
    EXPECT_EQ(column(groups, "Tipo"), (QStringList{"Fornecedor", "Sem tipo"}));
    EXPECT_EQ(names(groups.at(1)), QStringList{"Elevadores Norte"});
    // Inside a group, rows do not show the type again.
    EXPECT_FALSE(groups.at(0).findList(QStringLiteral("linhas"))->at(0).flag(QStringLiteral("mostraTipo")));
    const report::Values payersGrouped = list(EntityKind::Payers, {std::nullopt, {}, true});
    EXPECT_EQ(column(*payersGrouped.findList(QStringLiteral("grupos")), "Tipo"), (QStringList{"Senhorio", "Sem tipo"}));
    // Proxies have no type to group by.
    EXPECT_FALSE(list(EntityKind::Proxies, {std::nullopt, {}, true}).flag(QStringLiteral("agrupado")));
    // Equal on field 1 finds "Construtora Vale, SA" with the value "Construtor". The field
    // compared is therefore not the name.
    EXPECT_EQ(names(list(EntityKind::Contacts, {by(1, Condition::Equal, "Construtor"), {}, false})),
              QStringList{"Construtora Vale, SA"});

    // The payers' "Condomínio" selects the keys the list showed; without
    // them, the owners its filter finds.
    const int condominio = int(entities::PayerList::Field::Condominio);
    // Keys, when given, decide the rows over the filter. The filter on A1 finds Ana, yet only
    // Bruno's key is listed.
    EXPECT_EQ(names(list(EntityKind::Payers, {by(condominio, Condition::Equal, "A1"), {QString::number(f_.bruno)}, false})),
              QStringList{"Bruno Costa"});
    // Without keys, the filter finds A1's owner: Ana once, and no tenant.
    EXPECT_EQ(names(list(EntityKind::Payers, {by(condominio, Condition::Equal, "A1"), {}, false})), QStringList{"Ana Sá"});

    // Field 7 is not a contacts list field, so the call throws.
    EXPECT_THROW(list(EntityKind::Contacts, {by(7, Condition::Parte, ""), {}, false}), std::invalid_argument);
}

TEST_P(EntityPrintingTest, TheFourListsAreRegisteredByNumberWithTheirCommandLineOptions)
{
    // A fresh registry holds only what registerReports adds.
    report::ReportRegistry registry;
    entities::registerReports(registry);
    // A fixed moment keeps the built reports the same on every run.
    const report::ReportContext at{0, QString(), QDateTime(QDate(2024, 5, 2), QTime(10, 0))};
    const struct {
        int number;
        const char* title;
    } reports[] = {{73, "Condóminos"}, {74, "Contactos"}, {75, "Terceiros"}, {76, "Procuradores"}};
    // Each number builds with no arguments, and its title names the list.
    for (const auto& r : reports) {
        ASSERT_TRUE(registry.has(r.number)) << r.number;
        EXPECT_EQ(registry.buildFromArguments(r.number, db(), {}, at).title, QString::fromUtf8(r.title));
    }
    // registerReports also registers the payer sheet.
    ASSERT_TRUE(registry.has(entities::kPayerSheetReport));

    // The command-line options mirror the print options. Nome starts with "lim" and IncluirTipo=1
    // asks for grouping, which leaves one group holding Limpezas Brilho.
    QStringList options{QStringLiteral("Campo=%1").arg(int(entities::ThirdPartyList::Field::Nome)),
                        QStringLiteral("Condicao=%1").arg(int(Condition::Comeca)), QStringLiteral("Valor=lim"),
                        QStringLiteral("IncluirTipo=1")};
    const report::BuiltReport built = registry.buildFromArguments(75, db(), options, at);
    const auto& groups = *built.values.findList(QStringLiteral("grupos"));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(names(groups.at(0)), QStringList{"Limpezas Brilho, Lda"});

    // 99 is no Condition, so the build throws std::invalid_argument.
    options[1] = QStringLiteral("Condicao=99");
    EXPECT_THROW(registry.buildFromArguments(75, db(), options, at), std::invalid_argument);
}
