#pragma once
// This fixture was overwritten by mistake at 16:35 by the rounds engineer (who
// meant to create a new file of the same name; theirs is now RoundWorld.h).
// Its original content is lost: the weapons engineer who wrote it needs to put
// it back. Nothing else of theirs was touched.
#error "tests/game/CombatWorld.h must be restored by its author (see the note above)"
