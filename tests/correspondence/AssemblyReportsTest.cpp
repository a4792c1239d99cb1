/*
 * Checks the values of the assembly reports on both engines: the attendance map, the totals map,
 * the absence map, the assembly sheet and the proxy forms. The seed stores condominium "C1" with
 * four fractions, their owners and one assembly at which F1 and F3 are present. Each test then
 * asks a report function for its values, sometimes after adding presences or changing the assembly
 * row. Two helpers read those values: one lists a field across the "linhas" rows, and one joins a
 * group of three totals.
 */
#include "AssemblyFixtures.h"
#include "correspondence/AssemblyReports.h"
#include "core/TextIds.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// The assembly of "C1" with its owners, F1 and F3 present.
class AssemblyReportsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::seedAssemblyCondominium(db());
        test::addOwners(db());
        assembly_ = test::addAssembly(db());
        // Only F1 and F3 are stored as present, so F2 and F4 are the stored absences that the
        // absence map lists when it is given no list.
        for (const char* f : {"  F1", "  F3"})
            test::addPresence(db(), assembly_, QString::fromLatin1(f));
    }
    // Returns an empty list when the values have no "linhas" list, so a missing list makes the
    // comparison fail instead of crashing.
    static QStringList column(const report::Values& v, const char* name)
    {
        QStringList out;
        if (const auto* rows = v.findList(QStringLiteral("linhas")))
            for (const report::Values& r : *rows)
                out << r.text(QString::fromLatin1(name));
        return out;
    }
    // Builds "fractions/votes/permilage" from three fields sharing a prefix; for example,
    // "presentes" reads presentesFraccoes, presentesVotos and presentesPermilagem.
    static QString totals(const report::Values& v, const char* prefix)
    {
        const QString p = QString::fromLatin1(prefix);
        return v.text(p + QStringLiteral("Fraccoes")) + QLatin1Char('/') + v.text(p + QStringLiteral("Votos"))
               + QLatin1Char('/') + v.text(p + QStringLiteral("Permilagem"));
    }
    std::int64_t assembly_ = 0;
};

} // namespace

TEST_P(AssemblyReportsTest, TheAttendanceMapIsOrderedByOwnerOrByFraction)
{
    // F2 joins: by name Ana (F2), Bruno (F3), Zélia (F1).
    test::addPresence(db(), assembly_, QStringLiteral("  F2"));
    const report::Values byName = attendanceMapValues(db(), {QStringLiteral("C1"), assembly_, false, QString()});
    EXPECT_EQ(column(byName, "fraccao"), (QStringList{"F2", "F3", "F1"}));
    EXPECT_EQ(column(byName, "proprietario"), (QStringList{"Ana Costa", "Bruno Lopes", "Zélia Rocha"}));
    const report::Values byFraction = attendanceMapValues(db(), {QStringLiteral("C1"), assembly_, true, QString()});
    EXPECT_EQ(column(byFraction, "fraccao"), (QStringList{"F1", "F2", "F3"}));
    // With F1, F2 and F3 present: 3 fractions, 3+2+5 = 10 votes and 120+110+770 = 1000 permilage.
    EXPECT_EQ(totals(byFraction, "presentes"), QStringLiteral("3/10/1000"));
    // An owner of two fractions present with both is listed by fraction
    // within his name.
    test::addPresence(db(), assembly_, QStringLiteral("  F4"));
    // F4 also belongs to Ana Costa, so it follows F2 under her name, ahead of Bruno (F3) and Zélia
    // (F1).
    EXPECT_EQ(column(attendanceMapValues(db(), {QStringLiteral("C1"), assembly_, false, QString()}), "fraccao"),
              (QStringList{"F2", "F4", "F3", "F1"}));

    // A title of only spaces is replaced by the default heading; a title with text is kept as
    // given.
    EXPECT_EQ(attendanceMapTitle(QStringLiteral("   "), 0), QStringLiteral("Presenças na Assembleia de"));
    EXPECT_EQ(attendanceMapTitle(QStringLiteral("Presenças de 01-03-2024"), 0), QStringLiteral("Presenças de 01-03-2024"));
}

TEST_P(AssemblyReportsTest, TheMapsCarryTheCondominiumTotalsAndTheAbsencesGiven)
{
    const report::Values present = attendanceTotalsValues(db(), {QStringLiteral("C1"), assembly_});
    EXPECT_EQ(column(present, "fraccao"), (QStringList{"F1", "F3"}));
    // The condominium totals count F4 even though its votes are empty: 4 fractions, 10 votes and
    // 1000 permilage.
    EXPECT_EQ(totals(present, "condominio"), QStringLiteral("4/10/1000"));
    // F1 and F3 present: 2 fractions, 3+5 = 8 votes and 120+770 = 890 permilage.
    EXPECT_EQ(totals(present, "presentes"), QStringLiteral("2/8/890"));

    // The absences as the register shows them (F3 unmarked there, unsaved).
    const report::Values shown =
        absenceMapValues(db(), {QStringLiteral("C1"), assembly_, QStringList{"  F2", "  F3", "  F4"}});
    EXPECT_EQ(column(shown, "fraccao"), (QStringList{"F2", "F3", "F4"}));
    // F4's empty votes print as an empty text, not as "0".
    EXPECT_EQ(column(shown, "votos"), (QStringList{"2", "5", ""}));
    EXPECT_EQ(totals(shown, "condominio"), QStringLiteral("4/10/1000"));
    EXPECT_EQ(shown.text(QStringLiteral("nomeCondominio")), QStringLiteral("Edifício Sol"));
    // The assembly's date (2024-03-01) and hour ("18:30") are joined into one text.
    EXPECT_EQ(shown.text(QStringLiteral("data")), QStringLiteral("01-03-2024 18:30"));
    // Without a list (the command line): the stored absences.
    EXPECT_EQ(column(absenceMapValues(db(), {QStringLiteral("C1"), assembly_, std::nullopt}), "fraccao"),
              (QStringList{"F2", "F4"}));
}

TEST_P(AssemblyReportsTest, TheSheetAndTheProxyFormsNameTheAssemblyOfTheCondominium)
{
    // The UPDATE has no WHERE clause, which is fine here because only one assembly is seeded.
    db().exec(QStringLiteral("UPDATE TAssembleia SET Extraordinaria = ?, Morada = ?, Assunto = ?"),
              {true, QStringLiteral("Sala do condomínio"), QStringLiteral("1. Contas")});
    const report::Values sheet = assemblySheetValues(db(), {QStringLiteral("C1"), assembly_});
    EXPECT_TRUE(sheet.flag(QStringLiteral("extraordinaria")));
    EXPECT_FALSE(sheet.flag(QStringLiteral("temFim")));
    EXPECT_EQ(sheet.text(QStringLiteral("local")), QStringLiteral("Sala do condomínio"));
    EXPECT_EQ(sheet.text(QStringLiteral("assunto")), QStringLiteral("1. Contas"));

    // One form per owner, naming every fraction of his.
    const report::Values proxies = proxyFormValues(db(), {QStringLiteral("C1"), assembly_}, 0);
    QStringList forms;
    for (const report::Values& f : *proxies.findList(QStringLiteral("procuracoes")))
        forms << f.text(QStringLiteral("proprietario")) + QStringLiteral(": ") + f.text(QStringLiteral("fraccoes"));
    EXPECT_EQ(forms, (QStringList{"Zélia Rocha: F1 - Fracção F1", "Ana Costa: F2 - Fracção F2; F4 - Fracção F4",
                                  "Bruno Lopes: F3 - Fracção F3"}));

    // An assembly that is not the condominium's, or none, is refused.
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Outro"));
    // Both options are refused: C2 does not hold the assembly, and assembly_ + 1 does not exist
    // because only one assembly was seeded.
    for (const report::AssemblyReportOptions& o :
         {report::AssemblyReportOptions{QStringLiteral("C2"), assembly_},
          report::AssemblyReportOptions{QStringLiteral("C1"), assembly_ + 1}})
        EXPECT_THROW(assemblySheetValues(db(), o), std::invalid_argument) << o.condominio.toStdString();
}

LUMIRO_BOTH_ENGINES(AssemblyReportsTest);
