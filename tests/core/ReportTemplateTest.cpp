/*
 * Exercises ReportTemplate, a mustache-style template engine. fromText parses text split by lumiro
 * comment marks into page settings, header, body and footer. render fills the body from a Values
 * tree in a chosen language and returns a ReportDocument, whose header and footer are filled
 * later, page by page, from page values. The tests cover captions by text id, HTML escaping,
 * sections and inverted sections over lists and flags, sub-templates found in the custom folder,
 * and form layouts read from .campos files. Any of these that is malformed is refused with a
 * ReportError.
 */
#include "core/Texts.h"
#include "core/report/ReportError.h"
#include "core/report/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;

namespace {


// Runs f and returns the message of the ReportError it throws, or an empty string if nothing is
// thrown; exceptions of other types are not caught here.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ReportError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(ReportTemplate, SectionsAreSplitAndFilledPageByPage)
{
    // {{! }} is dropped as a comment, the page mark sets the orientation, and the section marks
    // split the text into header, body and footer. {{^x}}...{{/x}} is shown only when x is false.
    const QString text = QStringLiteral(
        "{{! comment }}\n<!--lumiro:page orientation=landscape-->\n"
        "<!--lumiro:header--><b>{{titulo}}</b>\n"
        "<!--lumiro:body--><p>{{corpo}}</p>\n"
        "<!--lumiro:footer-->Página {{pagina}} de {{paginas}}{{^ultimaPagina}} (continua){{/ultimaPagina}}\n");
    const ReportTemplate t = ReportTemplate::fromText(QStringLiteral("teste"), text, QString());
    EXPECT_EQ(t.orientation(), Orientation::Landscape);

    Values v;
    v.set(QStringLiteral("titulo"), QStringLiteral("Lista")).set(QStringLiteral("corpo"), QStringLiteral("texto"));
    const ReportDocument doc = t.render(v, 0);
    EXPECT_EQ(doc.orientation(), Orientation::Landscape);
    EXPECT_TRUE(doc.bodyHtml().contains(QStringLiteral("<p>texto</p>")));
    // The title is used only in the header section, so it must not appear in the rendered body.
    EXPECT_FALSE(doc.bodyHtml().contains(QStringLiteral("Lista")));

    Values page;
    page.set(QStringLiteral("pagina"), 2).set(QStringLiteral("paginas"), 5).set(QStringLiteral("ultimaPagina"), false);
    // The header keeps the title from the render values while the page values are supplied
    // separately, so a page piece sees both.
    EXPECT_EQ(doc.headerHtml(page), QStringLiteral("<b>Lista</b>"));
    // With ultimaPagina false, the inverted section adds " (continua)". Setting it to true on the
    // next lines removes it.
    EXPECT_EQ(doc.footerHtml(page), QStringLiteral("Página 2 de 5 (continua)"));
    page.set(QStringLiteral("ultimaPagina"), true);
    EXPECT_EQ(doc.footerHtml(page), QStringLiteral("Página 2 de 5"));

    // Without marks the whole text is the body, in portrait.
    const ReportTemplate plain = ReportTemplate::fromText(QStringLiteral("simples"), QStringLiteral("<p>{{a}}</p>"), QString());
    // A template with no page mark defaults to portrait, and one with no header mark renders no
    // header.
    EXPECT_EQ(plain.orientation(), Orientation::Portrait);
    EXPECT_FALSE(plain.render(Values(), 0).hasHeader());
}

// A template names its captions by text id: each is written in the report's
// language, in the body and in the page pieces alike, whatever the values
// hold; a text the table lacks refuses the template when it is loaded.
TEST(ReportTemplate, CaptionsByTextIdInTheReportsLanguage)
{
    // {{t:N}} names a caption by text id. Spaces inside the braces, as in {{ t:11312 }}, are
    // accepted, and the id works in header, body and footer.
    const QString text = QStringLiteral(
        "<!--lumiro:header-->{{t:10440}}: {{nome}}\n"
        "<!--lumiro:body-->{{#linhas}}<td>{{ t:11312 }}</td>{{/linhas}}\n"
        "<!--lumiro:footer-->{{t:11312}} {{pagina}}\n");
    const ReportTemplate t = ReportTemplate::fromText(QStringLiteral("legendas"), text, QString());
    Values v;
    // A value keyed t:10440 is set on purpose: the header must still show the caption, not
    // "falso".
    v.set(QStringLiteral("nome"), QStringLiteral("Álamos")).set(QStringLiteral("t:10440"), QStringLiteral("falso"));
    // One empty list item makes the linhas section render once.
    v.append(QStringLiteral("linhas"));
    Values page;
    page.set(QStringLiteral("pagina"), 1);
    // language is an offset into the text table. 0 gives the captions shown in the first case, and
    // kSpanishOffset gives the Spanish ones.
    const struct {
        int language;
        const char* header;
        const char* body;
        const char* footer;
    } cases[] = {
        {0, "Condomínio: Álamos", "<td>Mensagem</td>", "Mensagem 1"},
        {kSpanishOffset, "Condominio: Álamos", "<td>Mensaje</td>", "Mensaje 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ReportDocument doc = t.render(v, c.language);
        EXPECT_EQ(doc.headerHtml(page), QString::fromUtf8(c.header));
        EXPECT_EQ(doc.bodyHtml().trimmed(), QString::fromUtf8(c.body));
        EXPECT_EQ(doc.footerHtml(page), QString::fromUtf8(c.footer));
    }
    // Each id is listed once, although 11312 appears twice in the text.
    EXPECT_EQ(templateTextIds(text), (QList<int>{10440, 11312}));

    // Missing in both languages, and in the footer.
    for (const auto& [wrong, id] : {std::pair{"<p>{{t:99999}}</p>", "99999"}, std::pair{"<!--lumiro:footer-->{{t:10001}}", "10001"}}) {
        const QString message =
            errorOf([&] { ReportTemplate::fromText(QStringLiteral("legendas"), QString::fromUtf8(wrong), QString()); });
        EXPECT_TRUE(message.contains(QStringLiteral("legendas")) && message.contains(QString::fromUtf8(id)))
            << message.toStdString();
    }
}

TEST(ReportTemplate, ValuesAreEscapedAndKeepTheirLineBreaks)
{
    const ReportTemplate t = ReportTemplate::fromText(QStringLiteral("esc"), QStringLiteral("{{nome}}|{{morada}}"), QString());
    Values v;
    v.set(QStringLiteral("nome"), QStringLiteral("<b>Sá & Filhos</b> \"d'Ouro\""));
    v.set(QStringLiteral("morada"), QStringLiteral("Rua A\r\nLisboa\nPortugal"));
    // &, <, >, double quotes and single quotes are escaped. Both CRLF and LF become <br/>, so "Rua
    // A\r\nLisboa" gives one break, not two.
    EXPECT_EQ(t.render(v, 0).bodyHtml(),
              QStringLiteral("&lt;b&gt;Sá &amp; Filhos&lt;/b&gt; &quot;d&apos;Ouro&quot;|Rua A<br/>Lisboa<br/>Portugal"));
}

TEST(ReportTemplate, ListsFlagsAndOuterNames)
{
    // Inside grupos, nome and linhas are looked up on each group, while moeda exists only in the
    // outer Values, so a lookup falls back to enclosing scopes.
    const QString text = QStringLiteral(
        "{{#grupos}}[{{nome}}:{{#linhas}}{{valor}}{{#marcado}}*{{/marcado}} {{/linhas}}{{moeda}}]{{/grupos}}"
        "{{^grupos}}vazio{{/grupos}}");
    const ReportTemplate t = ReportTemplate::fromText(QStringLiteral("listas"), text, QString());
    Values v;
    v.set(QStringLiteral("moeda"), QStringLiteral("EUR"));
    Values& a = v.append(QStringLiteral("grupos"));
    a.set(QStringLiteral("nome"), QStringLiteral("A"));
    // 123456 cents renders as 1.234,56, with a dot for thousands and a comma for decimals.
    a.append(QStringLiteral("linhas")).set(QStringLiteral("valor"), Money::fromCents(123456));
    a.append(QStringLiteral("linhas")).set(QStringLiteral("valor"), QStringLiteral("x")).set(QStringLiteral("marcado"), true);
    // Group B has no linhas, so its inner section renders nothing and moeda still follows.
    v.append(QStringLiteral("grupos")).set(QStringLiteral("nome"), QStringLiteral("B"));
    EXPECT_EQ(t.render(v, 0).bodyHtml(), QStringLiteral("[A:1.234,56 x* EUR][B:EUR]"));

    // An empty list counts as false, so only the inverted section, "vazio", is rendered.
    v.setList(QStringLiteral("grupos"), {});
    EXPECT_EQ(t.render(v, 0).bodyHtml(), QStringLiteral("vazio"));
}

TEST(ReportTemplate, SubTemplatesAreFoundLikeTemplatesAndFaultsAreReported)
{
    QTemporaryDir custom;
    const QDir dir(custom.path());
    // {{> C_rSub}} is found the way a template is, as C_rSubP.html in the custom folder. Its own
    // {{> _rodape}} is not in that folder and comes from the program's templates, rendering
    // "Página 1 de 3" from pagina and paginas.
    test::writeTextFile(dir.filePath(QStringLiteral("C_rSubP.html")), QStringLiteral("<i>{{nome}}</i>{{> _rodape}}"));
    const ReportTemplate t = ReportTemplate::fromText(QStringLiteral("pai"), QStringLiteral("<p>{{> C_rSub}}</p>"), custom.path());
    Values v;
    v.set(QStringLiteral("nome"), QStringLiteral("N")).set(QStringLiteral("pagina"), 1).set(QStringLiteral("paginas"), 3);
    const QString html = t.render(v, 0).bodyHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("<i>N</i>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Página 1 de 3"))) << html.toStdString();

    // Faults, each refused with a message that names the template.
    EXPECT_TRUE(errorOf([&] { ReportTemplate::fromText(QStringLiteral("aberta"), QStringLiteral("{{#linhas}}x"), QString()); })
                    .contains(QStringLiteral("aberta")));
    EXPECT_TRUE(errorOf([&] { ReportTemplate::fromText(QStringLiteral("falta"), QStringLiteral("{{> C_rNaoExiste}}"), QString()); })
                    .contains(QStringLiteral("C_rNaoExiste")));
    // A sub-template name that climbs out of the template folder with .. is refused.
    EXPECT_FALSE(errorOf([&] { ReportTemplate::fromText(QStringLiteral("fora"), QStringLiteral("{{> ../segredo}}"), QString()); })
                     .isEmpty());
    // C_rCiclo includes itself. fromText reports the cycle instead of recursing, and the message
    // names the sub-template.
    test::writeTextFile(dir.filePath(QStringLiteral("C_rCicloP.html")), QStringLiteral("x{{> C_rCiclo}}"));
    EXPECT_TRUE(errorOf([&] { ReportTemplate::fromText(QStringLiteral("ciclo"), QStringLiteral("{{> C_rCiclo}}"), custom.path()); })
                    .contains(QStringLiteral("C_rCiclo")));
    // A stray closing tag inside a sub-template is reported with the sub-template's name.
    test::writeTextFile(dir.filePath(QStringLiteral("C_rMauP.html")), QStringLiteral("{{/fim}}"));
    EXPECT_TRUE(errorOf([&] { ReportTemplate::fromText(QStringLiteral("mau"), QStringLiteral("{{> C_rMau}}"), custom.path()); })
                    .contains(QStringLiteral("C_rMau")));
}

TEST(ReportTemplate, DamagedCustomisedCopyIsReportedNotUsed)
{
    QTemporaryDir custom;
    // A customised copy with an unclosed section makes load throw; it does not quietly fall back
    // to the built-in C_rCond.
    test::writeTextFile(QDir(custom.path()).filePath(QStringLiteral("C_rCondP.html")), QStringLiteral("{{#linhas}}<tr>"));
    const QString message = errorOf([&] { ReportTemplate::load(30, custom.path()); });
    EXPECT_TRUE(message.contains(QStringLiteral("C_rCond"))) << message.toStdString();

    // A customised copy that cannot be read.
    const QString unreadable = QDir(custom.path()).filePath(QStringLiteral("C_rProblemasDespesasP.html"));
    // A folder at the copy's path makes the copy exist but cannot be read as a file, and load must
    // fail rather than fall back.
    ASSERT_TRUE(QDir().mkpath(unreadable)); // a folder where the file should be
    EXPECT_FALSE(errorOf([&] { ReportTemplate::load(102, custom.path()); }).isEmpty());
}

TEST(ReportTemplate, SubTemplatesComeOnlyFromTemplateFiles)
{
    // A value named like a sub-template, in the report or in a list item,
    // is never read as template text.
    QTemporaryDir custom;
    test::writeTextFile(QDir(custom.path()).filePath(QStringLiteral("C_rSubP.html")), QStringLiteral("<i>{{nome}}</i>"));
    const ReportTemplate t = ReportTemplate::fromText(
        QStringLiteral("pai"), QStringLiteral("{{> C_rSub}}|{{#linhas}}{{> C_rSub}}{{/linhas}}"), custom.path());
    Values v;
    v.set(QStringLiteral("nome"), QStringLiteral("Raiz"));
    // Values keyed like the sub-template, at the root and in the list item, carry template text.
    // The expected output below shows they are never parsed.
    v.set(QStringLiteral("C_rSub"), QStringLiteral("<b>{{segredo}}</b>"));
    v.set(QStringLiteral("segredo"), QStringLiteral("S"));
    Values& item = v.append(QStringLiteral("linhas"));
    item.set(QStringLiteral("nome"), QStringLiteral("Linha"));
    item.set(QStringLiteral("C_rSub"), QStringLiteral("<script>{{segredo}}</script>"));
    // Each {{> C_rSub}} comes from the file, filled once from the root and once from the list
    // item's nome.
    EXPECT_EQ(t.render(v, 0).bodyHtml(), QStringLiteral("<i>Raiz</i>|<i>Linha</i>"));

    // The page pieces follow the same rule.
    const ReportTemplate paged = ReportTemplate::fromText(
        QStringLiteral("paginado"), QStringLiteral("<!--lumiro:header-->{{> C_rSub}}<!--lumiro:body-->corpo"), custom.path());
    Values page;
    // A page value named C_rSub is ignored as well: the header uses the file and takes nome from
    // the render values.
    page.set(QStringLiteral("C_rSub"), QStringLiteral("<script>x</script>"));
    EXPECT_EQ(paged.render(v, 0).headerHtml(page), QStringLiteral("<i>Raiz</i>"));
}

TEST(ReportTemplate, AFormsFieldsComeFromItsLayoutFileFilledInAsPlainText)
{
    QTemporaryDir custom;
    // In the layout, # starts a comment line, even when indented. paper sets the sheet size in
    // millimetres and font sets the default font. field places a box with its text, quoted with \"
    // escapes or bare. more adds a box that continues the field before it.
    test::writeTextFile(QDir(custom.path()).filePath(QStringLiteral("C_rFormaP.campos")),
                        QStringLiteral("# a form\n"
                                       "paper width=176 height=80.5\n"
                                       "font family=\"DejaVu Sans Mono\" size=9\n"
                                       "field x=128 y=9 width=42 height=6 align=right text=\"{{valor}} \\\"€\\\"\"\n"
                                       "  # the words over two lines\n"
                                       "field x=34 y=21 width=136 height=6 size=8 text={{extenso}}\n"
                                       "more x=8 y=28 width=162 height=6 align=centre\n"));
    // fields=C_rForma in the page mark points the template at C_rFormaP.campos in the custom
    // folder.
    const ReportTemplate t = ReportTemplate::fromText(
        QStringLiteral("forma"), QStringLiteral("<!--lumiro:page fields=C_rForma-->"), custom.path());
    Values v;
    v.set(QStringLiteral("valor"), QStringLiteral("<1 & 2>")).set(QStringLiteral("extenso"), QStringLiteral("UM EURO"));
    const ReportDocument doc = t.render(v, 0);
    const FieldLayout* form = doc.fieldPage();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->paperMm, QSizeF(176, 80.5));
    EXPECT_EQ(form->fontFamily, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(form->fontSize, 9);
    ASSERT_EQ(form->fields.size(), 3u);
    // Values reach a form as they are, never escaped for HTML.
    EXPECT_EQ(form->fields[0].text, QStringLiteral("<1 & 2> \"€\""));
    EXPECT_EQ(form->fields[0].mm, QRectF(128, 9, 42, 6));
    EXPECT_EQ(form->fields[0].align, FieldAlign::Right);
    EXPECT_EQ(form->fields[1].text, QStringLiteral("UM EURO"));
    // A size on the field line overrides the font size for that field only.
    EXPECT_EQ(form->fields[1].size, 8);
    EXPECT_TRUE(form->fields[2].more);
    EXPECT_EQ(form->fields[2].align, FieldAlign::Centre);
    // A template without fields= in its page mark renders no field page.
    EXPECT_FALSE(ReportTemplate::fromText(QStringLiteral("lista"), QStringLiteral("<p>x</p>"), QString()).render(v, 0).fieldPage());

    // Faults name the file and the line at fault.
    const std::vector<std::pair<const char*, const char*>> faults{
        {"paper width=176 height=80\nfield x=1 y=2 width=3 text=a\n", "linha 2"},           // no height
        {"paper width=176 height=80\nfield x=1 y=2 width=-3 height=4\n", "width"},         // negative
        {"paper width=176 height=80\nfield x=1 y=2 width=3 height=4 align=top\n", "align"},
        {"paper width=176 height=80\nfield x=1 y=2 width=3 height=4 cor=azul\n", "cor"},
        {"paper width=176 height=80\nfield x=1 y=2 width=3 height=4 text=\"aberto\n", "linha 2"},
        {"paper width=176 height=80\nmore x=1 y=2 width=3 height=4\n", "linha 2"},           // continues nothing
        {"paper width=176 height=80\ncampo x=1\n", "campo"},
        {"field x=1 y=2 width=3 height=4\n", "paper"},
        {"paper width=176 height=80\nfield x=1 y=2 width=3 height=4 text=\"{{#aberta}}\"\n", "C_rForma"},
    };
    // Each case overwrites the same layout file. The message must contain the right hint: "linha
    // N" for the line at fault, the bad key or value, paper when that line is missing, or the
    // layout name when the text holds broken template syntax.
    for (const auto& [text, expected] : faults) {
        test::writeTextFile(QDir(custom.path()).filePath(QStringLiteral("C_rFormaP.campos")), QString::fromUtf8(text));
        const QString message = errorOf([&] {
            ReportTemplate::fromText(QStringLiteral("forma"), QStringLiteral("<!--lumiro:page fields=C_rForma-->"),
                                     custom.path());
        });
        EXPECT_TRUE(message.contains(QString::fromUtf8(expected))) << text << " -> " << message.toStdString();
    }
    // A layout that names a file outside the templates is refused.
    EXPECT_FALSE(errorOf([&] {
                     ReportTemplate::fromText(QStringLiteral("fora"), QStringLiteral("<!--lumiro:page fields=../x-->"),
                                              custom.path());
                 }).isEmpty());
}
