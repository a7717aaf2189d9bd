#include "app/manager.h"

#include "app/app_facade.h"

namespace host {

Manager::Manager() : facade(&AppFacade::Instance()) {}

void Manager::Initialize() { isInit = true; }

}  // namespace host
