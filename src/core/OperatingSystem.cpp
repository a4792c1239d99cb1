/*
 * Answers the program's requests to the operating system through Qt calls: environment variables
 * looked up by their position in a fixed name list with platform fallbacks, a file-existence test,
 * file copies written through QSaveFile so the target changes only at commit, user texts for the
 * desktop's open result codes, and detached program starts. The functions share no state beyond
 * the static name list.
 */
#include "OperatingSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>

namespace lumiro::os {

const QStringList& environmentNames()
{
    // Built once on first use; leVariavelAmbiente hard-codes positions 6, 19 and 20 of this list,
    // so reordering or inserting names would point those fallbacks at other variables.
    static const QStringList names = QStringLiteral(
        "username,userdomain,USERPROFILE,ALLUSERSPROFILE,APPDATA,CommonProgramFiles,COMPUTERNAME,ComSpec,"
        "HOMEDRIVE,HOMEPATH,LOGONSERVER,processor_identifier,PROCESSOR_ARCHITECTURE,NUMBER_OF_PROCESSORS,"
        "PROCESSOR_LEVEL,PROCESSOR_REVISION,ProgramFiles,SystemDrive,SystemRoot,TEMP,TMP,windir,OS")
                                         .split(QLatin1Char(','));
    return names;
}

QString leVariavelAmbiente(int position)
{
    const QStringList& names = environmentNames();
    if (position < 0 || position >= names.size())
        return QString();
    const QString value = qEnvironmentVariable(names[position].toLocal8Bit().constData());
    // A variable set to an empty string counts as unset and falls through to the fallbacks below.
    if (!value.isEmpty())
        return value;
    switch (position) {
    case 6:
        return QSysInfo::machineHostName();
    case 19:
    case 20:
        return QDir::tempPath();
    default:
        return QString();
    }
}

bool ficheiroExiste(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

CopyResult copiaFicheiro(const QString& source, const QString& target)
{
    // The number is the FileError code of whichever file failed, source or target.
    auto failure = [](int number, const QString& description) {
        return CopyResult{false, QStringLiteral("Error: %1. %2").arg(number).arg(description)};
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failure(int(in.error()), in.errorString());
    QSaveFile out(target);
    // Unbuffered: a write the disk refuses is seen by the write itself; a
    // buffered one would fail only in the flush of commit(), which Qt then
    // reports as done with the target cut short.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(int(out.error()), out.errorString());
    constexpr qint64 kBlock = 4096;
    QByteArray block;
    // Reads 4096-byte blocks until the source's end; an empty block counts as a failure only when
    // the source also reports an error.
    while (!in.atEnd()) {
        block = in.read(kBlock);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            return failure(int(in.error()), in.errorString());
        // A short write fails the copy; returning before commit() leaves the target untouched,
        // since QSaveFile discards content that was never committed.
        if (out.write(block) != block.size())
            return failure(int(out.error()), out.errorString());
    }
    // commit() moves the written content over the target; only after it succeeds is the copy
    // reported done.
    if (!out.commit())
        return failure(int(out.error()), out.errorString());
    return {true, QString()};
}

QString mensagemErroShell(int code)
{
    switch (code) {
    case 2: return QStringLiteral("Ficheiro não encontrado.");
    case 3: return QStringLiteral("Caminho não encontrado.");
    case 5: return QStringLiteral("Acesso negado.");
    case 8: return QStringLiteral("O Windows não tem memória suficiente para executar a operação.");
    case 11: return QStringLiteral("Formato de ficheiro inválido.");
    case 26: return QStringLiteral("Violação de partilha.");
    case 27: return QStringLiteral("Associação incompleta ou inválida.");
    case 28: return QStringLiteral("O tempo de execução da transacção DDE expirou.");
    case 29: return QStringLiteral("A transacção DDE falhou.");
    case 30: return QStringLiteral("A acção DDE não pode ser executada; outras acções DDE estão a ser processadas.");
    case 31: return QStringLiteral("Não há nenhum programa associado ao tipo de ficheiro.");
    case 32: return QStringLiteral("Uma DLL necessária não foi encontrada.");
    default: return QStringLiteral("Erro desconhecido.");
    }
}

bool iniciaPrograma(const QString& program, const QStringList& arguments)
{
    // An empty program name is refused before any start is attempted.
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace lumiro::os
