-- The faeries' jobs on the book's pages, by name. The sample has none yet;
-- the developer key "k" reads this file again.
faerieJobs = faerieJobs or {}
