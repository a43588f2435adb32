#include "platform/system_reason.h"

#include <cerrno>
#include <cstring>

namespace aligno {

QString systemReason(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("plus de place sur le disque");
    case EDQUOT:
        return QStringLiteral("quota de disque dépassé");
    case EROFS:
        return QStringLiteral("système de fichiers en lecture seule");
    case EACCES:
        return QStringLiteral("permission refusée");
    case EPERM:
        return QStringLiteral("opération non permise");
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("est un dossier");
    case EIO:
        return QStringLiteral("erreur d'entrée/sortie");
    case EFBIG:
        return QStringLiteral("fichier trop volumineux");
    case ENAMETOOLONG:
        return QStringLiteral("nom de fichier trop long");
    case ETIMEDOUT:
        return QStringLiteral("délai d'attente dépassé");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers ouverts");
    case ENOTCONN:
    case ESTALE:
        return QStringLiteral("le partage n'est plus accessible");
    case ENOMEM:
        return QStringLiteral("mémoire insuffisante");
    case EAGAIN:
        return QStringLiteral("ressource momentanément indisponible");
    default:
        break;
    }
    // strerror is not safe on the workers that save the shared files; the GNU strerror_r is.
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

} // namespace aligno
