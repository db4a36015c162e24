#pragma once
// Qt sets the process locale from the environment when the application
// object is created; the model's readers and writers need the C locale's
// number format whatever the user's locale. Call once after QApplication.

namespace qb::ui {

void UseCLocaleForNumbers();

}  // namespace qb::ui
