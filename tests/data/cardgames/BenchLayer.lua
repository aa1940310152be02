-- The card-game bench's layer handler: hint presses become the bench's hint
-- messages; a finished game shows a note and a log line.
cardGameBenchFinished = {}

function CardGameBenchHandler(message)
  local layer = GUI:getLayer("CardGameBench")
  local bench = layer:getWidget("Bench")
  if message:is("BookIspyHint", "press") then
    bench:AcceptMessage(Message("HintIspy", "press"))
  elseif message:is("BookStdHint", "press") then
    bench:AcceptMessage(Message("HintStd", "press"))
  elseif message:is("BookMosaicHint", "press") then
    bench:AcceptMessage(Message("HintMosaic", "press"))
  elseif message:is("CardGameFinished") then
    table.insert(cardGameBenchFinished, message:getData())
    layer:getWidget("BenchNote"):AcceptMessage(Message("ShowText", "Finished " .. message:getData()))
    Log_WriteMessage("CardGameBench: finished " .. message:getData())
  end
end
