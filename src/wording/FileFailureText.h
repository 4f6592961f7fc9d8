#pragma once

#include <QString>

#include "core/FileFailure.h"

namespace melvort {

// The reason a file failed, without a final full stop, as it follows the file's name in a
// message or a status ("Datenträger voll").
QString FileReasonText(const TFileFailure& failure);

// Why a project file could not be read, as whole sentences ("Die Datei existiert nicht.").
QString ProjectReadText(const TFileFailure& failure);

}  // namespace melvort
