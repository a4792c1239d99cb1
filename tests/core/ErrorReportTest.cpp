/*
 * Checks how trataErro turns an error into an ErrorMessage with its text, kind and action, given a
 * location string, a language offset and a support email. The error may be a PendingError number
 * with an optional description, a ChangedMeanwhile, a NumberingError, a plain exception or
 * MoneyOutOfRange. Most texts take the form "Erro <local>, VB-<number>" followed by the message on
 * a new line, with any description or reason on a further line. damagedDatabaseMessage then
 * extends a first message according to what checkDatabase found. The engine test runs a real
 * duplicate insert on each backend and checks that it reaches trataErro as the same number.
 */
#include "core/ErrorReport.h"
#include "core/Numbering.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;

namespace {
// The support address passed to every call; only the numbering anomaly text shows it, just before
// its closing full stop.
const QString kEmail = QStringLiteral("suporte@exemplo.pt");
}

TEST(ErrorReport, MessagesByErrorNumber)
{
    // One row per expected message: the location, the error number, the engine's description, the
    // full expected text, and the kind and action it must carry.
    struct Case {
        const char* local;
        int number;
        const char* description;
        const char* text;
        MessageKind kind;
        ErrorAction action;
    };
    // The text depends on the location as well as the number: 3317 under "Recebimentos" reads
    // differently from 3317 under "1417". For local "1000" and number 3021 with description "No
    // current record.", the header "Erro 1000, VB-3021" is followed by the generic application
    // text and then the description. 3046 is Information and 20545 a Warning; 3261 and 3356 end
    // the program, and 3343 and 3003 ask for a database check.
    const Case cases[] = {
        {"Recebimentos", 3317, "", "Erro Recebimentos, VB-3317\nO valor em débito do aviso não pode ser menor que zero.",
         MessageKind::Error, ErrorAction::None},
        {"1417", 3317, "", "Erro 1417, VB-3317\nRegra de validação inválida.", MessageKind::Error, ErrorAction::None},
        {"1000", 3021, "No current record.", "Erro 1000, VB-3021\nOcorreu um erro na aplicação.\nNo current record.",
         MessageKind::Error, ErrorAction::None},
        {"ERR0840", 3022, "", "Erro ERR0840, VB-3022\nRegisto já existente! ", MessageKind::Error, ErrorAction::None},
        {"1268", 3046, "",
         "Erro 1268, VB-3046\nExiste outro utilizador a aceder a este registo... impossível, neste "
         "momento, efectuar essa operação; tente mais tarde",
         MessageKind::Information, ErrorAction::None},
        {"1268", 3218, "", "Erro 1268, VB-3218\nEste registo já está a ser alterado por outro utilizador ",
         MessageKind::Error, ErrorAction::None},
        {"1", 3008, "", "Erro 1, VB-3008\nEsta tabela já foi aberta exclusiva por outro utilizador", MessageKind::Error,
         ErrorAction::None},
        {"1", 3261, "",
         "Erro 1, VB-3261\nO Programa está interdito, momentaneamente, a novos acessos...Tente mais tarde ",
         MessageKind::Error, ErrorAction::EndProgram},
        {"1", 3356, "",
         "Erro 1, VB-3356\nEste programa não está preparado para ser acedido em rede.\nEstá a ser usado por "
         "outro utilizador. ",
         MessageKind::Error, ErrorAction::EndProgram},
        {"2", 20545, "", "Erro 2, VB-20545\nImpressão cancelada pelo utilizador.", MessageKind::Warning,
         ErrorAction::None},
        {"2", 31027, "", "Erro 2, VB-31027\nSeleccione novamente o documento.", MessageKind::Error, ErrorAction::None},
        {"3", 3343, "", "Erro 3, VB-3343\nOcorreu um erro na base de dados.", MessageKind::Error,
         ErrorAction::CheckDatabase},
        {"3", 3003, "", "Erro 3, VB-3003\nOcorreu um erro na base de dados.", MessageKind::Error,
         ErrorAction::CheckDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Language offset 0 selects the Portuguese texts the table expects.
        const ErrorMessage m =
            trataErro(QString::fromUtf8(c.local), PendingError{c.number, QString::fromUtf8(c.description)}, 0, kEmail);
        // Every number in the table produces a message to show.
        EXPECT_TRUE(m.show);
        EXPECT_EQ(m.text, QString::fromUtf8(c.text));
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.action, c.action);
    }
}

// The fixed texts speak the user's language; a notice paid at another
// workstation while this one was saving says so after the refusal.
TEST(ErrorReport, FixedTextsInTheUsersLanguageAndTheReasonAfterThem)
{
    // kSpanishOffset turns the fixed text for 3022 into Spanish, but the "Erro 1, VB-3022" header
    // keeps its Portuguese wording.
    EXPECT_EQ(trataErro(QStringLiteral("1"), PendingError{3022, {}}, kSpanishOffset, kEmail).text,
              QString::fromUtf8("Erro 1, VB-3022\n¡Registro ya existente! "));
    // A ChangedMeanwhile carries the backend, a row label and a reason text id. It is reported as
    // 3317, and its reason follows that message on its own line, in the same language.
    const ChangedMeanwhile paid(db::Backend::Sqlite, QStringLiteral("TAviso 7"), txt::EntretantoOAvisoFoiPagoNoutro);
    EXPECT_EQ(trataErro(QStringLiteral("Recebimentos"), paid, 0, kEmail).text,
              QString::fromUtf8("Erro Recebimentos, VB-3317\nO valor em débito do aviso não pode ser menor que zero.\n"
                                "Entretanto, o aviso foi pago noutro posto de trabalho."));
    EXPECT_EQ(trataErro(QStringLiteral("Recebimentos"), paid, kSpanishOffset, kEmail).text,
              QString::fromUtf8("Erro Recebimentos, VB-3317\nEl valor pendiente del aviso no puede ser menor que cero.\n"
                                "Mientras tanto, el aviso ha sido pagado en otro puesto de trabajo."));
}

TEST(ErrorReport, NoPendingErrorShowsNothing)
{
    // A default PendingError carries no error, so nothing is shown.
    EXPECT_FALSE(trataErro(QStringLiteral("1"), PendingError{}, 0, kEmail).show);
}

TEST(ErrorReport, NumberingAnomalyHasNoLocationLine)
{
    // A NumberingError has no "Erro ..., VB-" header: two fixed texts joined by a newline, then
    // the email and a full stop.
    const ErrorMessage m = trataErro(QStringLiteral("Recebimentos"), NumberingError(QStringLiteral("x")), 0, kEmail);
    EXPECT_EQ(m.text,
              texto(txt::ForamDetectadasAnomaliasNosRegistosDa) + QLatin1Char('\n')
                  + texto(txt::ACriacaoDeDocumentosEncontraSe) + kEmail + QLatin1Char('.'));
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Foram detectadas anomalias nos registos da sua base de dados.\n"
                                                 "A criação de documentos encontra-se indisponível")));
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("através do email suporte@exemplo.pt.")));
    EXPECT_EQ(m.kind, MessageKind::Error);
    // Number 13500 under the Spanish offset gives the same anomaly message in Spanish, so the
    // anomaly can also arrive as a bare number.
    const ErrorMessage es = trataErro(QStringLiteral("1"), PendingError{13500, {}}, kSpanishOffset, kEmail);
    EXPECT_TRUE(es.text.startsWith(texto(txt::ForamDetectadasAnomaliasNosRegistosDa, kSpanishOffset)));
}

TEST(ErrorReport, UnknownErrorsSpeakTheUsersLanguage)
{
    // An exception with no number of its own is reported as VB-51, with the generic text in the
    // user's language and its what() as the last line.
    const ErrorMessage m = trataErro(QStringLiteral("7"), std::runtime_error("boom"), kSpanishOffset, kEmail);
    EXPECT_EQ(m.text, QStringLiteral("Erro 7, VB-51\nSe ha producido un error en la solicitud\nboom"));
}

TEST(ErrorReport, AnAmountBeyondMoneyIsAnOverflow)
{
    // MoneyOutOfRange is reported as VB-6, and its text ends with "Overflow".
    const ErrorMessage m = trataErro(QStringLiteral("853"), MoneyOutOfRange(), 0, kEmail);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Erro 853, VB-6\n"))) << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("Overflow"))) << m.text.toStdString();
}

TEST(ErrorReport, DamagedDatabaseOutcome)
{
    const ErrorMessage first = trataErro(QStringLiteral("3"), PendingError{3343, {}}, 0, kEmail);
    // An empty problem list means the check found nothing: the "no errors" line is added, the kind
    // becomes Information and no repair is offered.
    const DamageOutcome sound = damagedDatabaseMessage(first, QStringList{}, 0);
    EXPECT_EQ(sound.text, first.text + QStringLiteral("\nA base de dados não contém erros!"));
    EXPECT_EQ(sound.kind, MessageKind::Information);
    EXPECT_FALSE(sound.offerRepair);
    // Any problem line turns the message into an Error that names and offers the repair.
    const DamageOutcome damaged = damagedDatabaseMessage(first, QStringList{QStringLiteral("main: page 4 bad")}, 0);
    EXPECT_TRUE(damaged.offerRepair);
    EXPECT_EQ(damaged.kind, MessageKind::Error);
    EXPECT_TRUE(damaged.text.contains(QLatin1String("Reparar base de dados")));
    // With no result from the check, no repair is offered.
    EXPECT_FALSE(damagedDatabaseMessage(first, std::nullopt, 0).offerRepair);
}

class ErrorReportEngine : public test::EngineTest {};
// Runs every test of this fixture once per backend.
LUMIRO_BOTH_ENGINES(ErrorReportEngine);

TEST_P(ErrorReportEngine, EngineFailuresArriveWithTheirLegacyNumbers)
{
    db().exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome) VALUES ('0001', 'A')"));
    try {
        // The second row repeats the code, and the engine's exception maps to 3022 under the given
        // location whichever backend raised it.
        db().exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome) VALUES ('0001', 'B')"));
        FAIL() << "duplicate accepted";
    } catch (const std::exception& e) {
        const ErrorMessage m = trataErro(QStringLiteral("1000"), e, 0, kEmail);
        EXPECT_EQ(m.text, QString::fromUtf8("Erro 1000, VB-3022\nRegisto já existente! "));
    }
    // Only the Sqlite backend returns a problem list, which is empty on a fresh database; the
    // other backend returns none.
    const auto problems = checkDatabase(db());
    if (GetParam() == db::Backend::Sqlite) {
        ASSERT_TRUE(problems.has_value());
        EXPECT_TRUE(problems->isEmpty());
    } else {
        EXPECT_FALSE(problems.has_value());
    }
}
