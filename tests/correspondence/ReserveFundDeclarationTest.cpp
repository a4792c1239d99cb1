// The reserve-fund declaration on both engines: the reserve-fund notices of
// the year paid in part or in whole, the payer rule, one declaration per
// payer, and the checks of the typed year.
#include "correspondence/ReserveFundDeclaration.h"
#include "core/Money.h"
#include "core/TextIds.h"
#include "correspondence/LetterFixtures.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Condominium 0007: "   A" now Rui's, formerly Zé's; "   B" Ana's, let to
// Tiago. Reserve-fund processings of 2023 and 2024 and a budget one of 2024.
class ReserveFundDeclarationTest : public test::EngineTest {
protected:
    // Six notices share one date, each with a value and a remaining debt. A declaration shows
    // value minus debt, so Zé's partly paid notice counts 100 − 40 = 60 and his unpaid one 100 −
    // 100 = 0.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        rui = payer("Rui Sousa");
        ze = payer("Zé d'Almeida");
        ana = payer("Ana Lima");
        tiago = payer("Tiago Reis");
        fraction("   A", rui, 0);
        fraction("   B", ana, tiago);
        // There are two reserve-fund processings of kind "F" and one budget processing of kind
        // "O". The budget one shows that other kinds are left out.
        const std::int64_t fr2024 = processing("F", 2024), fr2023 = processing("F", 2023), budget = processing("O", 2024);
        notice("   A", rui, fr2024, "F", 100, 0);    // paid by the present owner
        notice("   A", ze, fr2024, "F", 100, 40);    // partly paid by the former owner
        notice("   A", ze, fr2024, "F", 100, 100);   // unpaid
        notice("   B", tiago, fr2024, "F", 50, 0);   // paid by the tenant
        notice("   B", ze, fr2023, "F", 80, 0);      // another year
        notice("   A", ze, budget, "O", 70, 0);      // not the reserve fund
    }
    std::int64_t payer(const char* name)
    {
        return test::addPayer(db(), QString::fromUtf8(name));
    }
    void fraction(const char* code, std::int64_t owner, std::int64_t tenant)
    {
        test::addFraction(db(), QStringLiteral("0007"), {.codigo = QString::fromLatin1(code),
                                                         .proprietario = owner,
                                                         .inquilino = tenant});
    }
    std::int64_t processing(const char* kind, int year)
    {
        return test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("0007"))
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(kind))
            .set(QStringLiteral("Ano"), year)
            .insert(db(), QStringLiteral("CodProcessamento"));
    }
    void notice(const char* fraction, std::int64_t payer, std::int64_t proc, const char* kind, int valor, int debito)
    {
        // owedNotice sets the remaining debt. The value, the processing, its kind and a number
        // counting up from 1 for each notice are then set apart from it.
        test::NoticeSpec n =
            test::owedNotice(QString::fromLatin1(fraction), payer, QDate(2024, 3, 8), Money::fromUnits(debito));
        n.valor = Money::fromUnits(valor);
        n.codProc = proc;
        n.tipoProc = QString::fromLatin1(kind);
        n.numero = ++number;
        test::addNotice(db(), QStringLiteral("0007"), n);
    }
    // Each declaration as "<payer>: <fraction> <paid>, ... = <total>".
    QStringList declarations(Payers payers, int year = 2024)
    {
        // Asks for both fractions of 0007 and flattens each declaration's lines and total into one
        // string for comparison.
        const report::Values v =
            declarationValues(db(), {QStringLiteral("0007"), {QStringLiteral("   A"), QStringLiteral("   B")}, year, payers}, 0);
        QStringList out;
        for (const report::Values& d : *v.findList(QStringLiteral("declaracoes"))) {
            QStringList lines;
            for (const report::Values& l : *d.findList(QStringLiteral("linhas")))
                lines << l.text(QStringLiteral("fraccao")) + QLatin1Char(' ') + l.text(QStringLiteral("pago"));
            out << d.text(QStringLiteral("destinatario")) + QStringLiteral(": ") + lines.join(QStringLiteral(", "))
                       + QStringLiteral(" = ") + d.text(QStringLiteral("total"));
        }
        return out;
    }
    std::int64_t rui = 0, ze = 0, ana = 0, tiago = 0;
    int number = 0;
};

} // namespace

TEST_P(ReserveFundDeclarationTest, ThePaymentsOfTheYearByThePayerRule)
{
    // Former payers: only Zé, who paid on A but is not its owner now. His unpaid notice adds no
    // line, and his 2023 and budget notices fall outside.
    EXPECT_EQ(declarations(Payers::Anteriores), QStringList{QStringLiteral("Zé d'Almeida: A 60,00 = 60,00")});
    // Present payers: Rui as A's owner and Tiago, whose payment on B counts because he is B's
    // tenant.
    EXPECT_EQ(declarations(Payers::Actuais),
              (QStringList{QStringLiteral("Rui Sousa: A 100,00 = 100,00"), QStringLiteral("Tiago Reis: B 50,00 = 50,00")}));
    // Todas joins both sets, with one declaration per payer.
    EXPECT_EQ(declarations(Payers::Todas),
              (QStringList{QStringLiteral("Rui Sousa: A 100,00 = 100,00"), QStringLiteral("Tiago Reis: B 50,00 = 50,00"),
                           QStringLiteral("Zé d'Almeida: A 60,00 = 60,00")}));
    // Year 2023 selects only the 2023 processing, which gives Zé's 80,00 on B.
    EXPECT_EQ(declarations(Payers::Todas, 2023), QStringList{QStringLiteral("Zé d'Almeida: B 80,00 = 80,00")});
    // Asked for the bare code "B", the call still yields exactly one declaration. The
    // delivery-year text has two spaces before the year.
    const report::Values v = declarationValues(db(), {QStringLiteral("0007"), {QStringLiteral("B")}, 2024, Payers::Todas}, 0);
    EXPECT_EQ(v.text(QStringLiteral("anoEntrega")), QStringLiteral("Ano de entrega efectuada:  2024"));
    EXPECT_EQ(v.findList(QStringLiteral("declaracoes"))->size(), 1u);
}

// Validation only, with no database. Each row holds a condominium, a typed year, whether a
// fraction is marked, and the expected refusal.
TEST(ReserveFundDeclaration, TheChecksComeBeforeAnythingOpens)
{
    const struct {
        const char* condominio;
        const char* ano;
        bool fraccoes;
        int refusal;
    } cases[] = {
        {"0007", "2024", true, 0},
        {"0007", " 2024 ", true, 0},
        {"0007", "2O24", true, txt::ValorInvalido},
        {"0007", "24", true, txt::ValorInvalido},
        {"0007", "", true, txt::ValorInvalido},
        {"0007", "20245", true, txt::ValorInvalido},
        {"0007", "2024", false, txt::SeleccioneUmaFraccao},
        {"", "2O24", false, txt::CondominioEDePreenchimentoObrigatorio},
    };
    // The year is trimmed before the check, so " 2024 " passes, while a letter O, two digits, five
    // digits or nothing gives ValorInvalido. The last case shows a missing condominium reported
    // ahead of both the bad year and the empty fraction list.
    for (const auto& c : cases) {
        const DeclarationRequest r{QString::fromLatin1(c.condominio), QString::fromLatin1(c.ano), Payers::Todas,
                                   c.fraccoes ? QStringList{QStringLiteral("   A")} : QStringList{}};
        EXPECT_EQ(declarationRefusal(r), c.refusal) << c.condominio << "/" << c.ano;
    }
    // declarationOptions turns the padded typed year into the number 2024, and does so with no
    // fractions marked.
    EXPECT_EQ(declarationOptions({QStringLiteral(" 0007 "), QStringLiteral(" 2024 "), Payers::Actuais, {}}).ano, 2024);
}

LUMIRO_BOTH_ENGINES(ReserveFundDeclarationTest);
