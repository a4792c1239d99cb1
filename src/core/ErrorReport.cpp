/*
 * Turns a caught failure into the reporter's message box. pendingError maps the exception's type
 * to an error number, a description and an optional reason text. trataErro builds the message from
 * the text table, choosing the kind and the caller's follow-up action from a fixed table of
 * numbers. For the database-check action, checkDatabase runs the embedded engine's integrity
 * check, and damagedDatabaseMessage adds its outcome to the first message, offering the repair
 * only when problems were found.
 */
#include "ErrorReport.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/SqliteDatabase.h"

namespace lumiro {

namespace {

// The fixed texts of the reporter, by error number. They come from the text
// table, in the user's language and with their accented letters (the older
// program kept them as literals in a code page that lost those letters).
struct Row {
    // The error numbers that share this row's text, kind and action; no number appears in two
    // rows.
    std::initializer_list<int> numbers;
    int text;
    MessageKind kind;
    ErrorAction action;
};

// A linear scan answering the row that lists the number, or nullptr, for which trataErro falls
// back to the generic text followed by the description.
const Row* rowFor(int number)
{
    static const Row rows[] = {
        {{3003, 3343}, txt::OcorreuUmErroNaBaseDe, MessageKind::Error, ErrorAction::CheckDatabase},
        {{3008}, txt::EstaTabelaJaFoiAbertaExclusiva, MessageKind::Error, ErrorAction::None},
        {{3009, 3046, 3158, 3186, 3187, 3197, 3211, 3212}, txt::ExisteOutroUtilizadorAAcederA, MessageKind::Information,
         ErrorAction::None},
        {{3022}, txt::RegistoJaExistente, MessageKind::Error, ErrorAction::None},
        {{3189, 3218, 3260}, txt::EsteRegistoJaEstaASer, MessageKind::Error, ErrorAction::None},
        {{3261}, txt::OProgramaEstaInterditoMomentaneamenteA, MessageKind::Error, ErrorAction::EndProgram},
        {{3356}, txt::EsteProgramaNaoEstaPreparadoPara, MessageKind::Error, ErrorAction::EndProgram},
        {{errors::kPrintCancelled}, txt::ImpressaoCanceladaPeloUtilizador, MessageKind::Warning, ErrorAction::None},
        {{errors::kDocumentObject}, txt::SeleccioneNovamenteODocumento, MessageKind::Error, ErrorAction::None},
    };
    for (const Row& r : rows)
        for (int n : r.numbers)
            if (n == number)
                return &r;
    return nullptr;
}

} // namespace

PendingError pendingError(const std::exception& e)
{
    // Tested before db::DbError because ChangedMeanwhile derives from it; in the other order its
    // reason text would be lost.
    if (const auto* changed = dynamic_cast<const ChangedMeanwhile*>(&e))
        return {changed->legacyNumber(), changed->engineMessage(), changed->reasonText()};
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        return {dbe->legacyNumber(), dbe->engineMessage()};
    if (const auto* pe = dynamic_cast<const ProgramError*>(&e))
        return {pe->number(), pe->description()};
    // An amount out of range reports as the legacy overflow number 6 with the exception's own
    // text.
    if (dynamic_cast<const MoneyOutOfRange*>(&e))
        return {errors::kOverflow, QString::fromUtf8(e.what())};
    // Every other exception is reported under kInternal (51) with what() read as UTF-8.
    return {errors::kInternal, QString::fromUtf8(e.what())};
}

QString anomalyMessage(int languageOffset, const QString& supportEmail)
{
    // The support address follows the second text directly, with no blank or line break, and is
    // closed by a full stop.
    return texto(txt::ForamDetectadasAnomaliasNosRegistosDa, languageOffset) + QLatin1Char('\n')
        + texto(txt::ACriacaoDeDocumentosEncontraSe, languageOffset) + supportEmail + QLatin1Char('.');
}

ErrorMessage trataErro(const QString& local, const PendingError& error, int languageOffset, const QString& supportEmail)
{
    ErrorMessage m;
    // Number 0 answers a message with show false and empty text.
    if (error.number == 0)
        return m;
    m.show = true;
    // The anomaly message has no "Erro" first line and no reason line.
    if (error.number == errors::kNumberingAnomaly) {
        m.text = anomalyMessage(languageOffset, supportEmail);
        m.kind = MessageKind::Error;
        return m;
    }
    // E.g. local "Recebimentos" with 3022 gives "Erro Recebimentos, VB-3022", then a line break
    // and the RegistoJaExistente text.
    const QString first = QStringLiteral("Erro ") + local + QStringLiteral(", VB-") + QString::number(error.number);
    QString rest;
    // 3317, the validation-rule number ChangedMeanwhile carries, is worded by location: only
    // "Recebimentos" gets the notice's debit text. The action stays None.
    if (error.number == 3317) {
        rest = texto(local == QLatin1String("Recebimentos") ? txt::OValorEmDebitoDoAviso : txt::RegraDeValidacaoInvalida,
                     languageOffset);
        m.kind = MessageKind::Error;
    } else if (const Row* row = rowFor(error.number)) {
        rest = texto(row->text, languageOffset);
        m.kind = row->kind;
        m.action = row->action;
    } else {
        // A number outside the table shows the generic text, then the failure's own description on
        // the next line.
        rest = texto(txt::OcorreuUmErroNaAplicacao_11587, languageOffset) + QLatin1Char('\n') + error.description;
        m.kind = MessageKind::Error;
    }
    // Any reason text is added as one more line after the number's text, whichever branch chose
    // that text.
    if (error.reasonText != 0)
        rest += QLatin1Char('\n') + texto(error.reasonText, languageOffset);
    m.text = first + QLatin1Char('\n') + rest;
    return m;
}

std::optional<QStringList> checkDatabase(db::Database& db)
{
    // Only the embedded SQLite backend offers a check; for any other backend the answer is
    // nullopt.
    if (auto* sqlite = dynamic_cast<db::SqliteDatabase*>(&db)) {
        try {
            return sqlite->integrityProblems();
        } catch (const db::DbError& e) {
            // A file the engine cannot even read is damaged too.
            return QStringList{e.engineMessage()};
        }
    }
    return std::nullopt;
}

DamageOutcome damagedDatabaseMessage(const ErrorMessage& first, const std::optional<QStringList>& problems,
                                     int languageOffset)
{
    DamageOutcome out;
    // nullopt: no check was possible, so a fixed server text is shown instead of a text-table
    // entry.
    if (!problems) {
        out.text = first.text + QLatin1Char('\n')
                 + QStringLiteral("A base de dados do servidor está danificada. Contacte o administrador do servidor.");
        out.kind = MessageKind::Error;
    } else if (problems->isEmpty()) {
        out.text = first.text + QLatin1Char('\n') + texto(txt::ABaseDeDadosNaoContem, languageOffset);
        out.kind = MessageKind::Information;
    } else {
        out.text = first.text + QLatin1Char('\n')
                 + QStringLiteral("A base de dados está danificada. Feche o Lumiro nos outros postos e use "
                                  "Utilitários > Reparar base de dados.");
        out.kind = MessageKind::Error;
        // Set only here, when the check listed problems.
        out.offerRepair = true;
    }
    return out;
}

} // namespace lumiro
