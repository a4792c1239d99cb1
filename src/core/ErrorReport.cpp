#include "ErrorReport.h"

#include "core/Texts.h"
#include "core/db/SqliteDatabase.h"

namespace lumiro {

namespace {

constexpr int kTextErroAplicacao = 11587;
constexpr int kTextAnomalias = 12383;
constexpr int kTextCriacaoIndisponivel = 12384;
constexpr int kTextSemErros = 10037;

constexpr int kError = 0;
constexpr int kWarning = 1;
constexpr int kInformation = 2;

// The fixed texts of the reporter, by error number.
struct Row {
    std::initializer_list<int> numbers;
    const char* text;
    int kind;
    ErrorAction action;
};

const Row* rowFor(int number)
{
    static const Row rows[] = {
        {{3003, 3343}, "Ocorreu um erro na base de dados.", kError, ErrorAction::CheckDatabase},
        {{3008}, "Esta tabela j foi aberta exclusiva por outro utilizador", kError, ErrorAction::None},
        {{3009, 3046, 3158, 3186, 3187, 3197, 3211, 3212},
         "Existe outro utilizador a aceder a este registo... impossivel, neste momento, efectuar essa operao; tente mais tarde",
         kInformation, ErrorAction::None},
        {{3022}, "Registo j existente! ", kError, ErrorAction::None},
        {{3189, 3218, 3260}, "Este registo j est a ser alterado por outro utilizador ", kError, ErrorAction::None},
        {{3261}, "O Programa est interdito, momentaneamente, a novos acessos...Tente mais tarde ", kError,
         ErrorAction::EndProgram},
        {{3356}, "Este programa no est preparado para se acedido em rede.\nEst a ser usado por outro utilizador. ",
         kError, ErrorAction::EndProgram},
        {{errors::kPrintCancelled}, "Impresso cancelada pelo utilizador.", kWarning, ErrorAction::None},
        {{errors::kDocumentObject}, "Seleccione novamente o documento.", kError, ErrorAction::None},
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
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        return {dbe->legacyNumber(), dbe->engineMessage()};
    if (const auto* pe = dynamic_cast<const ProgramError*>(&e))
        return {pe->number(), pe->description()};
    return {errors::kInternal, QString::fromUtf8(e.what())};
}

QString anomalyMessage(int languageOffset, const QString& supportEmail)
{
    return texto(kTextAnomalias, languageOffset) + QLatin1Char('\n') + texto(kTextCriacaoIndisponivel, languageOffset)
         + supportEmail + QLatin1Char('.');
}

ErrorMessage trataErro(const QString& local, const PendingError& error, int languageOffset, const QString& supportEmail)
{
    ErrorMessage m;
    if (error.number == 0)
        return m;
    m.show = true;
    if (error.number == errors::kNumberingAnomaly) {
        m.text = anomalyMessage(languageOffset, supportEmail);
        m.kind = kError;
        return m;
    }
    const QString first = QStringLiteral("Erro ") + local + QStringLiteral(", VB-") + QString::number(error.number);
    QString rest;
    if (error.number == 3317) {
        rest = local == QLatin1String("Recebimentos")
                   ? QStringLiteral("O valor em dbito do aviso no pode ser menor que zero.")
                   : QStringLiteral("Regra de validao invlida.");
        m.kind = kError;
    } else if (const Row* row = rowFor(error.number)) {
        rest = QString::fromUtf8(row->text);
        m.kind = row->kind;
        m.action = row->action;
    } else {
        rest = texto(kTextErroAplicacao, languageOffset) + QLatin1Char('\n') + error.description;
        m.kind = kError;
    }
    m.text = first + QLatin1Char('\n') + rest;
    return m;
}

std::optional<QStringList> checkDatabase(db::Database& db)
{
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
    if (!problems) {
        out.text = first.text + QLatin1Char('\n')
                 + QStringLiteral("A base de dados do servidor está danificada. Contacte o administrador do servidor.");
        out.kind = kError;
    } else if (problems->isEmpty()) {
        out.text = first.text + QLatin1Char('\n') + texto(kTextSemErros, languageOffset);
        out.kind = kInformation;
    } else {
        out.text = first.text + QLatin1Char('\n')
                 + QStringLiteral("A base de dados está danificada. Feche o Lumiro nos outros postos e use "
                                  "Utilitários > Reparar base de dados.");
        out.kind = kError;
        out.offerRepair = true;
    }
    return out;
}

} // namespace lumiro
