-- What the faeries do on the book's pages. The sample's faeries stay quiet
-- there; the developer key "k" reads this file again.
function FaerieBookLogic(name)
  Log_WriteMessage("FaerieBookLogic: " .. tostring(name))
end
