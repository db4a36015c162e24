#include "ui/FileLocale.h"

#include <clocale>

namespace qb::ui {

void UseCLocaleForNumbers() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace qb::ui
