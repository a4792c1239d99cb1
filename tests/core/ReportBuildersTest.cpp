/*
 * Covers the report layer: the standard header values, the names of numbered copies, the registry
 * that maps report numbers to typed builders, and the reading of command-line options into an
 * options struct. The registry test registers one builder and builds it by number. It shows that
 * the standard values sit under the builder's own values and that the caller can replace the
 * title. The option test feeds name=value strings through a field table and checks both the
 * members read and which inputs are refused.
 */
#include "core/SetupRow.h"
#include "core/report/ReportRegistry.h"
#include "core/report/StandardValues.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;

class StandardValues : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(StandardValues);

TEST_P(StandardValues, NameTheCompany)
{
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Filhos, Lda")});
    // The context holds a user code, a user name and a print time; 5 March 2024 at 09:07 formats
    // as "05-03-2024 09:07".
    const Values v =
        standardValues(db(), QStringLiteral("Condomínios"), {0, QStringLiteral("Ana"), QDateTime(QDate(2024, 3, 5), QTime(9, 7))});
    EXPECT_EQ(v.text(QStringLiteral("empresa")), QStringLiteral("Gestão & Filhos, Lda"));
    EXPECT_EQ(v.text(QStringLiteral("titulo")), QStringLiteral("Condomínios"));
    EXPECT_EQ(v.text(QStringLiteral("dataImpressao")), QStringLiteral("05-03-2024 09:07"));
    EXPECT_EQ(v.text(QStringLiteral("utilizador")), QStringLiteral("Ana"));
}

TEST(CopyNames, FirstFourCopiesAreNamed)
{
    EXPECT_EQ(nomeVia(1), QStringLiteral("Original"));
    EXPECT_EQ(nomeVia(2), QStringLiteral("Duplicado"));
    EXPECT_EQ(nomeVia(3), QStringLiteral("Triplicado"));
    EXPECT_EQ(nomeVia(4), QStringLiteral("Quadruplicado"));
    // Only copies one to four have names, so the fifth is empty.
    EXPECT_EQ(nomeVia(5), QString());
    // The offset selects the Spanish names of the same copies.
    EXPECT_EQ(nomeVia(4, kSpanishOffset), QStringLiteral("Cuadruplicado"));
}

class ReportRegistryTest : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(ReportRegistryTest);

namespace {
struct OtherOptions {
    int n = 0;
};
} // namespace

TEST_P(ReportRegistryTest, BuildsByNumberFromItsOwnOptionsUnderTheStandardValues)
{
    // A report that counts the condominiums in the state its option names.
    struct SampleOptions {
        QString estado = QStringLiteral("2");
    };
    // Ties number 102 to SampleOptions; asking for 102 with another options type is refused when
    // built.
    const ReportNumber<SampleOptions> sample{102};
    ReportRegistry registry;
    registry.add(sample, [](db::Database& d, const SampleOptions& options, const ReportContext&) {
        BuiltReport built;
        built.title = QStringLiteral("Condomínios contados");
        built.values.set(QStringLiteral("contagem"),
                         d.scalar(QStringLiteral("SELECT COUNT(*) FROM TCondominio WHERE Estado = ?"), {options.estado})
                             .toInt());
        return built;
    });
    EXPECT_EQ(registry.numbers(), std::vector<int>{102});
    // A second builder for 102 is refused, even with the same options type.
    EXPECT_THROW(registry.add(sample, [](db::Database&, const SampleOptions&, const ReportContext&) { return BuiltReport(); }),
                 std::logic_error)
        << "a number is registered once";
    // A default-constructed, empty builder is refused as well.
    EXPECT_THROW(registry.add(ReportNumber<OtherOptions>{7}, OptionsBuilder<OtherOptions>()), std::logic_error);
    const ReportContext at{0, QStringLiteral("Ana Sá"), QDateTime(QDate(2024, 3, 5), QTime(9, 7))};
    // Number 30 was never registered, while 102 exists but was registered with SampleOptions, so
    // asking for it with OtherOptions is a logic error.
    EXPECT_THROW(registry.build(ReportNumber<OtherOptions>{30}, db(), OtherOptions(), at), std::out_of_range)
        << "nobody registered it";
    EXPECT_THROW(registry.build(ReportNumber<OtherOptions>{102}, db(), OtherOptions(), at), std::logic_error)
        << "102 takes its own options";

    // Built from the database under the page header's standard values.
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão, Lda")});
    // One condominium, counted under the default state "2", gives contagem 1.
    test::addCondominium(db(), QStringLiteral("0001"), QStringLiteral("Álamos"));
    BuiltReport built = registry.build(sample, db(), SampleOptions(), at);
    EXPECT_EQ(built.title, QStringLiteral("Condomínios contados"));
    // The titulo standard value follows the builder's title.
    EXPECT_EQ(built.values.text(QStringLiteral("titulo")), built.title);
    EXPECT_EQ(built.values.text(QStringLiteral("empresa")), QStringLiteral("Gestão, Lda"));
    EXPECT_EQ(built.values.text(QStringLiteral("utilizador")), QStringLiteral("Ana Sá"));
    EXPECT_EQ(built.values.text(QStringLiteral("dataImpressao")), QStringLiteral("05-03-2024 09:07"));
    EXPECT_EQ(built.values.text(QStringLiteral("contagem")), QStringLiteral("1"));
    // No arguments leave the default options, so the count matches the build with SampleOptions().
    EXPECT_EQ(registry.buildFromArguments(sample, db(), {}, at).values.text(QStringLiteral("contagem")),
              QStringLiteral("1"));
    EXPECT_THROW(registry.buildFromArguments(sample, db(), {QStringLiteral("states=2")}, at), std::invalid_argument)
        << "a report without command-line fields takes no option";

    // Titled as the caller asks.
    built = registry.build(sample, db(), SampleOptions{QStringLiteral("3")}, at, QStringLiteral("Outro título"));
    // The caller's title replaces the builder's in both the title and the titulo value, and state
    // "3" counts none.
    EXPECT_EQ(built.title, QStringLiteral("Outro título"));
    EXPECT_EQ(built.values.text(QStringLiteral("titulo")), QStringLiteral("Outro título"));
    EXPECT_EQ(built.values.text(QStringLiteral("contagem")), QStringLiteral("0"));
}

namespace {

enum class Order { Movimento, Valor };
struct Span {
    std::optional<QDate> start;
    std::optional<QDate> end;
};
// Has one member of each type the field table reads, plus a choice, a custom reader and a nested
// Span member.
struct CliOptions {
    QString conta;
    QStringList states;
    bool detalhada = false;
    std::int64_t codigo = 0;
    QDate desde;
    std::optional<QDate> ate;
    Order ordem = Order::Movimento;
    int base = 0;
    Span span;
};

// Built fresh on each call; the custom reader for base accepts only Equitativa, sets base to 1 and
// refuses anything else with the option named.
OptionFields<CliOptions> cliFields()
{
    return OptionFields<CliOptions>()
        .field("conta", &CliOptions::conta)
        .field("states", &CliOptions::states)
        .field("detalhada", &CliOptions::detalhada)
        .field("codigo", &CliOptions::codigo)
        .field("desde", &CliOptions::desde)
        .field("ate", &CliOptions::ate)
        .field("inicio", &CliOptions::span, &Span::start)
        .choice("ordem", &CliOptions::ordem, {{"M", Order::Movimento}, {"V", Order::Valor}})
        .custom("base", [](CliOptions& o, const QString& v) {
            if (v != QLatin1String("Equitativa"))
                OptionFields<CliOptions>::refuse(QStringLiteral("base"), v);
            o.base = 1;
        });
}

} // namespace

// The command line's "name=value" options are read by the member's type;
// whatever does not read is refused with the option named.
TEST(ReportOptions, ReadByTheMembersTypeAndRefusedNamingTheOption)
{
    const CliOptions o = cliFields().read({QStringLiteral("conta= 3 "), QStringLiteral("states=2, 3,,1"),
                                          QStringLiteral("Detalhada=true"), QStringLiteral("codigo=-42"),
                                          QStringLiteral("desde=05-03-2024"), QStringLiteral("ate=29-02-2024"),
                                          QStringLiteral("ordem=v"), QStringLiteral("base=Equitativa"),
                                          QStringLiteral("inicio=01-04-2024")});
    EXPECT_EQ(o.conta, QStringLiteral(" 3 ")) << "a text is kept as given";
    // "2, 3,,1" is split on commas, each part trimmed and the empty one dropped, giving 2, 3, 1.
    EXPECT_EQ(o.states, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    // The name Detalhada matched detalhada, so option names match without regard to case; ordem=v
    // likewise chose Valor.
    EXPECT_TRUE(o.detalhada);
    EXPECT_EQ(o.codigo, -42);
    EXPECT_EQ(o.desde, QDate(2024, 3, 5));
    // 29-02-2024 is a valid leap day in the day-month-year format.
    EXPECT_EQ(o.ate, QDate(2024, 2, 29));
    EXPECT_EQ(o.ordem, Order::Valor);
    EXPECT_EQ(o.base, 1);
    EXPECT_EQ(o.span.start, QDate(2024, 4, 1)) << "a member of a member";
    EXPECT_FALSE(o.span.end.has_value());
    // Left out: the struct's own defaults.
    const CliOptions none = cliFields().read({});
    EXPECT_FALSE(none.ate.has_value());
    EXPECT_EQ(none.ordem, Order::Movimento);

    // Each argument here must be refused with a message naming its option: a value that is not a
    // boolean or an integer, an impossible date, a year-first date, an unknown choice, a value the
    // custom reader rejects, an unknown name, and a name without '='.
    const struct {
        const char* argument;
        const char* named;
    } refused[] = {
        {"detalhada=sim", "detalhada"}, {"codigo=12a", "codigo"},       {"codigo=", "codigo"},
        {"desde=31-02-2024", "desde"},  {"ate=2024-03-05", "ate"},      {"ordem=X", "ordem"},
        {"base=Proporcional", "base"},  {"estados=2", "estados"},       {"conta", "conta"},
        {"inicio=31-04-2024", "inicio"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.argument);
        try {
            cliFields().read({QString::fromUtf8(r.argument)});
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // The message must contain the option's name as it was typed, so an unknown option
            // such as estados is named too.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(r.named))) << e.what();
        }
    }
    // Names that differ only in case count as the same option, and giving it again is refused.
    EXPECT_THROW(cliFields().read({QStringLiteral("conta=1"), QStringLiteral("CONTA=2")}), std::invalid_argument)
        << "an option given twice";
}
