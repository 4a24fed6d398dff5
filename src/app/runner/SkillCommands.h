#pragma once

namespace rh {

// skill and skills: the survivors' shared skills, raised through the skill panel's rows.
void RegisterSkillCommands();

} // namespace rh
