-- The wizard's words. The menu's wizard calls WizardEvent with "OnUserTimerEnd"
-- when he has been quiet for a while and "OnClick" ("On" while he speaks or is
-- about to) when pressed; the menu calls it with "OnFinishProgress" and
-- "OnEntryFromBook" when the player comes back from the book.

-- Right of his hat, over the empty part of the room, above the logo and the
-- menu's book.
kBubbleX, kBubbleY = 235, 336

local wizardIdleTexts = {"WizardIdle1", "WizardIdle2"}
local wizardNextIdle = 1

-- Queues a text in the wizard's bubble, anchored at (x, y) from the wizard's
-- own place (he draws it with his pictures), shown after delay seconds.
function WizardSay(textId, x, y, delay)
  local layer = GUI:getLayer("MainMenu")
  local menu = layer and layer:getWidget("MainMenuWidget")
  if not menu then return end
  local message = Message("WizardShowText", textId)
  local variables = message:getVariables()
  variables:setPoint("pos", IPoint(x, y))
  variables:setFloat("delay", delay)
  menu:AcceptMessage(message)
end

function WizardEvent(message)
  Log_WriteMessage("WizardEvent: " .. message:getPublisher() .. " " .. message:getData())
  if message:is("OnUserTimerEnd") then
    WizardSay(wizardIdleTexts[wizardNextIdle], kBubbleX, kBubbleY, 0.5)
    wizardNextIdle = wizardNextIdle % #wizardIdleTexts + 1
  elseif message:is("OnFinishProgress") then
    WizardSay("WizardProgress", kBubbleX, kBubbleY, 1.0)
  elseif message:is("OnEntryFromBook") then
    WizardSay("WizardWelcomeBack", kBubbleX, kBubbleY, 1.0)
  elseif message:is("OnClick", "Off") then
    WizardSay("WizardHello", kBubbleX, kBubbleY, 0.2)
  end
end
