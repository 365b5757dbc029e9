#pragma once
// Switches a magnet field (the MagnetFieldController on the same object) to the result of a logic gate when
// scene events call CalculateStart (a struck switch). The gate's tree is locked, fills from the leaves up,
// then the field takes the result (Zero -> 0, One -> 1) and the gate blinks right: every result counts.
// Requests while a change is under way are ignored; a gate with an empty input only blinks empty. The
// field starts with neither polarity on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"

class LogicGate;
class MagnetFieldController;

class MagnetFieldSwitchController : public engine::Behaviour {
public:
    /// Seconds of game time between the field change and the next accepted request.
    static constexpr float kSettlePause = 0.5f;

    engine::Ref<LogicGate> logicGate;                          ///< the gate whose result picks the field
    engine::Ref<MagnetFieldController> magnetFieldController;  ///< taken from this object on start
    bool notReadyForCalculate = false;                         ///< true while a field change is under way

    void Start() override;
    void OnDisable() override;
    /// Asks the gate for its result and sets the field from it; ignored while busy.
    void CalculateStart();

private:
    engine::Routine SetField(bool result);

    bool _changing = false;  // the field-setting sequence is running
    bool _missingLogged = false;

    REFLECT_TYPE(MagnetFieldSwitchController)
};
